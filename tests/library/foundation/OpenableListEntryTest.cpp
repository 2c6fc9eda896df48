/*
 * Drives a list of two openable entries through opening, closing, vetoing and removal, and checks
 * heights, states, the content view's parent and drawn pixels. Selecting an entry in the list,
 * directly or by a click on its header, starts the opening; clearing the selection starts the
 * closing. Both run on a manual clock, so a test sees the state in between until it calls
 * settle().
 */
#include "library/browsers/VXListView.h"
#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"

#include "platform/foundation/Clock.h"

#include "support/DrawnPixels.h"
#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

class OpenableListEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the list and its entries are built, so they run on manual time from the
        // start. The clock is a member of this fixture, so TearDown has to uninstall it before the
        // fixture is destroyed.
        Clock::setCurrent(&clock);
        window.resize(349, 500);
        list = new VXListView(&window);
        list->setGeometry(0, 0, 349, 0);
        // The fixture keeps its own reference so that a test can change the delegate's callbacks
        // after the list has it.
        delegate = std::make_shared<VXListViewDelegate>();
        list->setDelegate(delegate);
        window.show();
        for (int i = 0; i < 2; ++i) {
            entries << new VXOpenableListEntryView(VXListEntryView::removable | VXListEntryView::draggable);
            entries.last()->setTitle(QStringLiteral("Photo %1").arg(i));
            list->addListEntry(entries.last());
        }
        settle();
    }
    void TearDown() override { Clock::setCurrent(nullptr); }
    void settle()
    {
        // Moves time on by 3 seconds in six steps of 0.5. Events are processed after each step, so
        // work that one step queues can run and see the later times.
        for (int pass = 0; pass < 6; ++pass) {
            clock.advance(0.5);
            QCoreApplication::processEvents();
        }
    }

    ManualClock clock{20};
    QWidget window;
    VXListView *list = nullptr;
    std::shared_ptr<VXListViewDelegate> delegate;
    QList<VXOpenableListEntryView *> entries;
};

TEST_F(OpenableListEntryTest, HeightsClosedHoveredAndOpen)
{
    auto *entry = entries[1];
    auto *content = new QWidget;
    content->resize(349, 120);
    entry->setContentView(content);
    entry->setMargin(QSizeF(0, 4));
    EXPECT_EQ(entry->preferredHeight(), 58);
    entry->setHovered(true);
    // Hovering adds 20 points to the closed height of 58. It is switched off again below so that
    // those 20 stay out of the open height.
    EXPECT_EQ(entry->preferredHeight(), 78);
    entry->setHovered(false);
    list->setSelectedEntry(entry);
    settle();
    // Header, content and the vertical margin counted above and below: 58 + 120 + 2 * 4 = 186.
    EXPECT_EQ(entry->height(), 58 + 120 + 8);
    EXPECT_EQ(entry->state(), VXListEntryView::open);
    EXPECT_EQ(entry->rowView()->y(), 0) << "the header stays at the top";
    EXPECT_TRUE(entry->rowView()->isActive());
    EXPECT_EQ(content->parentWidget(), entry->detailContainer());
}

TEST_F(OpenableListEntryTest, ContentLeavesOnlyOnceTheClosingHasSettled)
{
    auto *entry = entries[0];
    auto *content = new QWidget;
    content->resize(349, 100);
    entry->setContentView(content);
    // A closed entry's content has no Qt parent, so it is not deleted along with the entry's
    // widgets in that state.
    EXPECT_EQ(content->parentWidget(), nullptr) << "outside the entry while closed";
    list->setSelectedEntry(entry);
    // Checked without settling first: the content has to be in place while the entry is still
    // growing.
    EXPECT_EQ(content->parentWidget(), entry->detailContainer()) << "in as soon as it starts opening";
    settle();
    list->setSelectedEntry(nullptr);
    // Read before settle(), while the clock stands still, so the closing cannot have finished yet.
    EXPECT_EQ(entry->state(), VXListEntryView::closing);
    EXPECT_EQ(content->parentWidget(), entry->detailContainer()) << "still shown while closing";
    settle();
    EXPECT_EQ(entry->state(), VXListEntryView::closed);
    EXPECT_EQ(content->parentWidget(), nullptr);
    EXPECT_EQ(entry->height(), 58);
}

TEST_F(OpenableListEntryTest, HeaderClicksOpenAndCloseUnlessTheListsClientVetoes)
{
    auto *header = entries[0]->rowView();
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(list->selectedEntry(), entries[0]);
    settle();
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(list->selectedEntry(), nullptr) << "a click on the open entry's header closes it";
    settle();
    // Set once the entry is closed again, because the earlier clicks needed permission to open.
    // The same click now leaves the selection empty.
    delegate->canOpenEntry = [](VXListView *, VXListEntryView *) { return false; };
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(list->selectedEntry(), nullptr);

    // The header's remove button removes the entry from the list.
    entries[1]->rowView()->removeButton()->setAlphaValue(1);
    QTest::mouseClick(entries[1]->rowView()->removeButton(), Qt::LeftButton, {}, QPoint(5, 5));
    // One of the two entries from SetUp is left. The veto is still in force here, so it governs
    // opening and not removal.
    EXPECT_EQ(list->entries().size(), 1u);
}

// A click on a header opens its entry, and the light row of the open entry draws the accent bar,
// five points wide, along its right edge; the other row and the row again closed draw none.
TEST_F(OpenableListEntryTest, TheOpenEntrysRowDrawsTheAccentBarAlongItsRightEdge)
{
    VXRowView *opened = entries[0]->rowView();
    VXRowView *other = entries[1]->rowView();
    // The colours below belong to the light look, so a dark row would make the comparisons
    // meaningless.
    ASSERT_FALSE(opened->drawsDark());
    const QColor accent(36, 129, 255), activeBackground(Qt::white), inactiveBackground(242, 242, 242);
    // The last pixel column is width - 1. For a row 349 wide the bar covers columns 344 to 348,
    // that is right - 4 to right, and column 343 is the first one beside it.
    const int right = opened->width() - 1, middle = opened->height() / 2;

    ASSERT_TRUE(clickVisible(opened, QPoint(100, 10)));
    // Drawing has to wait until the opening has finished, or the pixels could show a state in
    // between.
    settle();
    ASSERT_TRUE(opened->isActive());
    const QImage drawn = drawnImage(opened);
    for (const int x : {right, right - 4})
        EXPECT_TRUE(showsColour(drawn, QPoint(x, middle), accent)) << "the bar";
    EXPECT_TRUE(showsColour(drawn, QPoint(right - 5, middle), activeBackground)) << "left of the bar";
    EXPECT_TRUE(showsColour(drawnImage(other), QPoint(right, middle), inactiveBackground)) << "the row not open";

    ASSERT_TRUE(clickVisible(opened, QPoint(100, 10)));
    settle();
    ASSERT_FALSE(opened->isActive());
    EXPECT_TRUE(showsColour(drawnImage(opened), QPoint(right, middle), inactiveBackground)) << "the row closed again";
}

}  // namespace
