// The export panel's openable entry, as a class: no part of the program makes one yet.
#include "application/export/LMExportEntryView.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"

#include "platform/foundation/Clock.h"

#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Puts two entries with plain labels as their contents into a list in a shown window. Time comes
// from a manual clock, so the list moves on only when settle() advances it.
class ExportEntryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is a member of the fixture, so TearDown takes it back before the fixture is
        // destroyed; otherwise the shared pointer would dangle.
        Clock::setCurrent(&clock);
        window.resize(349, 500);
        list = new VXListView(&window);
        list->setGeometry(0, 0, 349, 0);
        list->setDelegate(delegate);
        // One pass fills both lists, so entries[i] holds contents[i], in the order of the names
        // the test repeats.
        for (const QString &name : {QStringLiteral("Save to Disk"), QStringLiteral("Desktop Picture")}) {
            auto *content = new QLabel(name + QStringLiteral(" settings"));
            content->resize(349, 90);
            contents << content;
            entries << new LMExportEntryView(name, content);
            list->addListEntry(entries.last());
        }
        // A child of a hidden window is never visible, so without this the checks that a closed
        // entry hides its content would prove nothing.
        window.show();
        settle();
    }
    void TearDown() override { Clock::setCurrent(nullptr); }
    void settle()
    {
        // Six steps of 0.5 move the clock on by 3 in all; events are handled after each step, so
        // that what one step queues can run before the next.
        for (int pass = 0; pass < 6; ++pass) {
            clock.advance(0.5);
            QCoreApplication::processEvents();
        }
    }

    ManualClock clock{20};
    QWidget window;
    VXListView *list = nullptr;
    std::shared_ptr<VXListViewDelegate> delegate = std::make_shared<VXListViewDelegate>();
    QList<LMExportEntryView *> entries;
    QList<QLabel *> contents;
};

}  // namespace

TEST_F(ExportEntryViewTest, TheNameIsTheTitleAndAClickOnTheHeaderShowsTheContent)
{
    const QStringList names{QStringLiteral("Save to Disk"), QStringLiteral("Desktop Picture")};
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(entries[index]->rowView()->title(), names[index]);
        EXPECT_EQ(entries[index]->contentView(), contents[index]);
        EXPECT_FALSE(contents[index]->isVisible()) << "closed, the entry shows no content";
    }
    // No buttons: an export kind is neither removed, dragged, copied nor switched off.
    VXRowView *header = entries[1]->rowView();
    EXPECT_FALSE(header->removeButton());
    EXPECT_FALSE(header->markable());

    ASSERT_TRUE(clickVisible(header, QPoint(100, 10)));
    settle();
    EXPECT_EQ(list->selectedEntry(), entries[1]);
    EXPECT_TRUE(contents[1]->isVisible());
    // Being visible is not enough: the content must sit inside its own entry in the widget tree.
    EXPECT_TRUE(entries[1]->isAncestorOf(contents[1]));
    EXPECT_FALSE(contents[0]->isVisible());

    // Opening the other entry must also close the one opened before.
    ASSERT_TRUE(clickVisible(entries[0]->rowView(), QPoint(100, 10)));
    settle();
    EXPECT_EQ(list->selectedEntry(), entries[0]);
    EXPECT_TRUE(contents[0]->isVisible());
    EXPECT_FALSE(contents[1]->isVisible());
}
