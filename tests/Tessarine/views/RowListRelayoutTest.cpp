#include "support/ClockSteps.h"
#include "support/VisibleClick.h"

#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

using platform::controls::StackView;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using Tessarine::VXListHeaderView;
using Tessarine::VXListRowView;
using Tessarine::VXListViewController;

namespace {

// How many rows the list holds, and whether its document is sized to them or to the window.
struct ListShape {
    int rows;
    bool documentFitsRows;
};

void PrintTo(const ListShape &shape, std::ostream *out)
{
    *out << shape.rows << " rows, document " << (shape.documentFitsRows ? "fitting them" : "as tall as the window");
}

// Clickable rows in a long list inside a 320 x 400 scroll view of a shown window.
class RowListRelayoutTest : public ::testing::TestWithParam<ListShape> {
protected:
    void SetUp() override
    {
        Tessarine::registerViewClasses();
        Clock::setCurrent(&clock);
        window.resize(320, 400);
        scroll->setGeometry(0, 0, 320, 400);
        stack->setSpacing(0);
        scroll->setDocumentView(stack);
        list.setView(stack);
        for (int i = 0; i < GetParam().rows; ++i) {
            auto *content = new QWidget;
            content->setFixedHeight(60);
            VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
            row->setObjectName(QString::number(i));
            list.addRow(row);
            rows.push_back(row);
        }
        window.show();
        testsupport::advanceInSteps(clock, 0.6);
        stack->resize(320, GetParam().documentFitsRows ? stack->sizeHint().height() : 400);
        testsupport::advanceInSteps(clock, 0.6);
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Rows whose place is not the one a whole layout of the stack gives them now.
    QStringList misplacedRows() const
    {
        QStringList misplaced;
        const QHash<QWidget *, QRectF> frames = stack->arrangedFrames();
        for (VXListRowView *row : rows) {
            if (row->geometry() != frames.value(row).toRect())
                misplaced << row->objectName();
        }
        return misplaced;
    }

    ManualClock clock{100};
    QWidget window;
    platform::controls::ScrollView *scroll = new platform::controls::ScrollView(&window);
    StackView *stack = new StackView;
    VXListViewController list;
    std::vector<VXListRowView *> rows;
};

}  // namespace

// A row opened and then closed by clicks on headers moves every row, also those out of sight, to
// where a layout of the whole list puts it: the rows after it down and back, and a short list
// kept in the middle of its document around the opened row.
TEST_P(RowListRelayoutTest, RowsOpenedAndClosedByClicksLeaveEveryRowInItsPlace)
{
    ASSERT_TRUE(misplacedRows().isEmpty()) << qPrintable(misplacedRows().join(u' '));
    VXListHeaderView *first = rows[1]->header();
    ASSERT_TRUE(clickVisible(first, QPoint(first->width() / 3, first->height() / 2)));
    testsupport::advanceInSteps(clock, 0.6);
    ASSERT_TRUE(rows[1]->contentView()->isVisible());
    EXPECT_TRUE(misplacedRows().isEmpty()) << qPrintable(misplacedRows().join(u' '));

    VXListHeaderView *second = rows[0]->header();
    ASSERT_TRUE(clickVisible(second, QPoint(second->width() / 3, second->height() / 2)));
    testsupport::advanceInSteps(clock, 0.6);
    ASSERT_FALSE(rows[1]->contentView()->isVisible());
    ASSERT_TRUE(rows[0]->contentView()->isVisible());
    EXPECT_TRUE(misplacedRows().isEmpty()) << qPrintable(misplacedRows().join(u' '));
}

INSTANTIATE_TEST_SUITE_P(Lists, RowListRelayoutTest,
                         ::testing::Values(ListShape{60, true}, ListShape{3, false}));
