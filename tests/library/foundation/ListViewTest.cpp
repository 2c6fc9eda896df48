#include "library/browsers/VXBasicListEntryView.h"
#include "library/browsers/VXListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/views/VXColorView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/SlowMotion.h"
#include "platform/controls/Animator.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using platform::controls::Animator;
using platform::controls::SlowMotion;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::UndoManager;

namespace {

// An entry of a chosen height, with a drag handle at its right.
class SizedEntry : public VXListEntryView {
public:
    explicit SizedEntry(const QString &name, double height = headerHeight) : VXListEntryView(0), m_height(height)
    {
        setTitle(name);
        handle = new VXDragButton(this);
        handle->setGeometry(320, 20, 20, 20);
        handle->setTarget(this);
        handle->setAction(QStringLiteral("dragEntry:"));
    }
    double preferredHeight() const override
    {
        return selected() ? m_height + detailContainer()->height() : m_height;
    }
    void setHeight(double height) { m_height = height; }

    VXDragButton *handle = nullptr;

private:
    double m_height;
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        window.resize(349, 600);
        list = new VXListView(&window);
        list->setGeometry(0, 0, 349, 0);
        list->setEntryDenomination(QStringLiteral("Effect"));
        delegate = std::make_shared<VXListViewDelegate>();
        delegate->didSelectEntry = [this](VXListView *, VXListEntryView *entry) {
            events << QStringLiteral("select %1").arg(entry ? entry->title() : QStringLiteral("nil"));
        };
        delegate->didRemoveEntry = [this](VXListView *, VXListEntryView *entry) {
            events << QStringLiteral("remove %1").arg(entry->title());
        };
        delegate->didInsertEntry = [this](VXListView *, VXListEntryView *entry, qsizetype index) {
            events << QStringLiteral("insert %1 at %2").arg(entry->title()).arg(index);
        };
        delegate->willOpenEntry = [this](VXListView *, VXListEntryView *entry) { events << "willOpen " + entry->title(); };
        delegate->didOpenEntry = [this](VXListView *, VXListEntryView *entry) { events << "didOpen " + entry->title(); };
        delegate->willCloseEntry = [this](VXListView *, VXListEntryView *entry) { events << "willClose " + entry->title(); };
        delegate->didCloseEntry = [this](VXListView *, VXListEntryView *entry) { events << "didClose " + entry->title(); };
        list->setDelegate(delegate);
        window.show();
        undo = platform::controls::WindowUndo::undoManager(list);
        ASSERT_NE(undo, nullptr);
    }
    void TearDown() override
    {
        SlowMotion::setModifierSource({});
        Clock::setCurrent(nullptr);
    }

    // Lets pending timers fire, animations end and undo groups close.
    void settle(double seconds = 1)
    {
        for (int pass = 0; pass < 4; ++pass) {
            clock.advance(seconds / 4);
            QCoreApplication::processEvents();
        }
    }
    QList<SizedEntry *> fill(int count)
    {
        QList<SizedEntry *> made;
        for (int i = 0; i < count; ++i) {
            made << new SizedEntry(QString::number(i));
            list->addListEntry(made.last());
        }
        settle();
        undo->removeAllActions();
        events.clear();
        return made;
    }
    QStringList order() const
    {
        QStringList titles;
        for (auto *entry : list->entries())
            titles << entry->title();
        return titles;
    }

    ManualClock clock{100};
    QWidget window;
    VXListView *list = nullptr;
    std::shared_ptr<VXListViewDelegate> delegate;
    UndoManager *undo = nullptr;
    QStringList events;
};

TEST_F(ListViewTest, HeightsFollowTheEntriesOrTheDelegateWithTheSeparatorUnderEntryZero)
{
    struct Case {
        const char *name;
        int entries;
        double answer;  // < 0: the delegate does not answer
        double height;
        double offset;
    };
    const Case cases[] = {
        {"empty", 0, -1, 0, 0},
        {"empty, more asked", 0, 100, 100, 100},
        {"three", 3, -1, 174, 0},
        {"three, more asked", 3, 200, 200, 26},
        {"three, less asked", 3, 100, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list->removeAllListEntries();
        if (c.answer >= 0)
            delegate->listViewWillResize = [&c](VXListView *, double) { return c.answer; };
        else
            delegate->listViewWillResize = nullptr;
        for (int i = 0; i < c.entries; ++i)
            list->addListEntry(new SizedEntry(QString::number(i)));
        list->updateListLayout(VXListView::immediate);
        settle();
        EXPECT_EQ(list->neededHeight(), 58.0 * c.entries);
        EXPECT_EQ(list->height(), c.height);
        EXPECT_EQ(list->frameInList(list->lastLine()), QRectF(0, c.offset - 1, 349, 1));
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(list->frameInList(list->entryAtIndex(i)), QRectF(0, c.offset + 58 * i, 349, 58))
                << "entry " << i << " stacks from the bottom up";
    }
}

TEST_F(ListViewTest, IndexesOutsideTheListAreRefusedAndLeaveItUnchanged)
{
    fill(2);
    auto *stray = new SizedEntry(QStringLiteral("stray"));
    list->insertListEntry(stray, 3);
    list->removeListEntryAtIndex(2);
    list->removeListEntryAtIndex(-1);
    list->moveEntryFrom(2, 0);
    EXPECT_EQ(list->entryAtIndex(2), nullptr);
    EXPECT_EQ(list->entryAtIndex(-1), nullptr);
    EXPECT_EQ(order(), (QStringList{"0", "1"}));
    EXPECT_FALSE(undo->canUndo()) << "nothing refused is registered";
    EXPECT_TRUE(events.isEmpty());
    delete stray;

    list->moveEntryFrom(0, 2);
    list->moveEntryFrom(1, 1);
    EXPECT_EQ(order(), (QStringList{"0", "1"})) << "moves to the count or in place are ignored";
}

TEST_F(ListViewTest, SelectionByIndexAndRemovingTheSelectedEntryDeselectsFirst)
{
    auto made = fill(3);
    EXPECT_EQ(list->selectedIndex(), -1);
    list->setSelectedIndex(3);
    EXPECT_EQ(list->selectedEntry(), nullptr) << "an index at the count is ignored";
    list->setSelectedIndex(1);
    EXPECT_EQ(list->selectedEntry(), made[1]);
    EXPECT_TRUE(made[1]->selected());
    events.clear();
    list->removeListEntry(made[1]);
    EXPECT_EQ(events.filter(QRegularExpression("^(select|remove)")), (QStringList{"select nil", "remove 1"}));
    EXPECT_FALSE(made[1]->selected());
    EXPECT_EQ(list->entryForContext(nullptr), made[0]) << "identity, the first one";
    auto context = std::make_shared<QObject>();
    made[2]->setContext(context);
    EXPECT_EQ(list->entryForContext(context.get()), made[2]);
    EXPECT_EQ(list->entryForContext(&window), nullptr);
}

TEST_F(ListViewTest, InsertRemoveAndMoveAreUndoneAndRedoneAsNamedSteps)
{
    auto made = fill(3);
    auto *added = new SizedEntry(QStringLiteral("new"));
    list->insertListEntry(added, 1);
    settle();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Insert Effect"));
    undo->undo();
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "1", "2"}));
    undo->redo();
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "new", "1", "2"}));
    EXPECT_EQ(list->entryAtIndex(1), added) << "redo puts back the same entry";

    list->removeListEntryAtIndex(2);
    settle();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Effect"));
    undo->undo();
    settle();
    EXPECT_EQ(list->entryAtIndex(2), made[1]) << "the same entry object at its old index";

    list->moveEntryFrom(0, 3);
    settle();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reorder Effect"));
    EXPECT_EQ(order(), (QStringList{"new", "1", "2", "0"}));
    undo->undo();
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "new", "1", "2"}));
    EXPECT_EQ(events.filter("insert").size(), 3) << "redo of an insertion and undo of a removal report too";
}

TEST_F(ListViewTest, DraggingTheHandleReordersLiveAndUndoesAsOneStep)
{
    auto made = fill(5);
    EXPECT_EQ(list->height(), 290);
    int moves = 0;
    delegate->didMoveEntry = [&moves](VXListView *, VXListEntryView *, qsizetype, qsizetype) { ++moves; };

    // Drag entry 0 up by 130 points, in steps, with real mouse events on its handle.
    VXDragButton *handle = made[0]->handle;
    QPoint pointer = handle->mapTo(&window, QPoint(10, 10));
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFrom(&window, pointer));
    for (int step = 0; step < 13; ++step) {
        pointer.ry() -= 10;
        QTest::mouseMove(handle, handle->mapFrom(&window, pointer));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(list->draggedEntry(), made[0]);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(&window, pointer));
    EXPECT_EQ(list->draggedEntry(), nullptr);
    settle();
    EXPECT_EQ(order(), (QStringList{"1", "2", "0", "3", "4"}));
    EXPECT_EQ(moves, 2) << "one report per live step";
    EXPECT_EQ(list->frameInList(made[0]), QRectF(0, 116, 349, 58)) << "dropped into its slot";

    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Reorder Effect"));
    undo->undo();
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "1", "2", "3", "4"})) << "the whole drag is one step";
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    settle();
    EXPECT_EQ(order(), (QStringList{"1", "2", "0", "3", "4"}));
}

TEST_F(ListViewTest, FixedEntriesNeitherMoveNorAreMovedBelow)
{
    auto made = fill(4);
    list->setFixed(1);
    list->moveEntryFrom(0, 2);
    list->moveEntryFrom(2, 0);
    EXPECT_EQ(order(), (QStringList{"0", "1", "2", "3"}));

    // Dragging entry 3 far below the list's bottom leaves it at index 1.
    for (int step = 0; step < 5; ++step)
        list->dragListEntry(made[3], QSizeF(0, -100), step == 4);
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "3", "1", "2"}));
    EXPECT_EQ(list->entryAtIndex(0), made[0]);
}

TEST_F(ListViewTest, DraggingAboveTheTopMakesTheLastEntryAndClampsToHalfTheEntry)
{
    auto made = fill(3);
    list->dragListEntry(made[0], QSizeF(0, 500), false);
    EXPECT_EQ(list->frameInList(made[0]).y(), 174 - 29) << "half of it may rise above the top";
    EXPECT_EQ(list->entries().back(), made[0]);
    list->dragListEntry(made[0], QSizeF(0, -1000), true);
    EXPECT_EQ(list->frameInList(made[0]).y(), 10 - 58) << "10 points stay above the bottom";
    settle();
    EXPECT_EQ(order(), (QStringList{"0", "1", "2"})) << "dropped below the list it becomes entry 0";
}

TEST_F(ListViewTest, HeaderClicksToggleTheSelectionUnlessTheDelegateVetoes)
{
    auto made = fill(2);
    list->listEntryWasClicked(made[0]);
    EXPECT_EQ(list->selectedEntry(), made[0]);
    list->listEntryWasClicked(made[0]);
    EXPECT_EQ(list->selectedEntry(), nullptr) << "clicking the selected entry deselects it";
    list->setSelectedEntry(made[1]);
    delegate->canOpenEntry = [](VXListView *, VXListEntryView *) { return false; };
    events.clear();
    list->listEntryWasClicked(made[0]);
    list->listEntryWasClicked(made[1]);
    EXPECT_EQ(list->selectedEntry(), made[1]);
    EXPECT_TRUE(events.filter("select").isEmpty());
}

TEST_F(ListViewTest, EntriesOpenAndCloseAsTheLayoutsSettle)
{
    auto made = fill(2);
    made[1]->detailContainer()->resize(349, 40);
    list->setSelectedEntry(made[1]);
    EXPECT_EQ(made[1]->state(), VXListEntryView::opening);
    settle();
    EXPECT_EQ(made[1]->state(), VXListEntryView::open);
    EXPECT_EQ(list->height(), 156);
    EXPECT_EQ(list->frameInList(made[1]), QRectF(0, 58, 349, 98));
    list->setSelectedEntry(nullptr);
    EXPECT_EQ(made[1]->state(), VXListEntryView::closing);
    settle();
    EXPECT_EQ(made[1]->state(), VXListEntryView::closed);
    EXPECT_EQ(events, (QStringList{"select 1", "willOpen 1", "didOpen 1", "select nil", "willClose 1", "didClose 1"}));

    // A hovered entry starts opening and keeps that state once settled.
    made[0]->setHovered(true);
    list->updateListLayout(VXListView::immediate);
    settle();
    EXPECT_EQ(made[0]->state(), VXListEntryView::opening);
}

TEST_F(ListViewTest, DeferredRequestsAreCoalescedOrReplacedByTheirFlags)
{
    fill(1);
    list->updateListLayout(VXListView::nextPass);
    list->updateListLayout(VXListView::later);
    EXPECT_EQ(list->updateBehavior(), VXListView::later) << "a next-pass request gives way to a later one";
    clock.advance(0.4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->hasPendingLayout()) << "now half a second";
    clock.advance(0.2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->hasPendingLayout());

    list->updateListLayout(VXListView::later);
    list->updateListLayout(VXListView::nextPass);
    EXPECT_EQ(list->updateBehavior(), VXListView::later) << "absorbed by the pending one";
    list->updateListLayout(VXListView::later);
    EXPECT_EQ(list->updateBehavior(), VXListView::later);
    settle();
}

TEST_F(ListViewTest, HoldingShiftSlowsADeferredPass)
{
    auto made = fill(2);
    SlowMotion::setModifierSource([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    list->moveEntryFrom(0, 1);
    settle(2);
    EXPECT_TRUE(Animator::isAnimating(made[0])) << "still moving after two of twenty seconds";
    settle(19);
    EXPECT_FALSE(Animator::isAnimating(made[0]));
    EXPECT_EQ(list->frameInList(made[0]), QRectF(0, 58, 349, 58));
}

TEST(ListEntryView, DragActionsFromAnythingButAHandleAreRefused)
{
    VXListView list;
    auto *entry = new VXListEntryView(0);
    list.addListEntry(entry);
    QObject notAHandle;
    entry->dragEntry(&notAHandle);
    EXPECT_EQ(list.draggedEntry(), nullptr);
    EXPECT_EQ(entry->preferredHeight(), 58);
    EXPECT_EQ(entry->description(), QStringLiteral("VXListEntryView: "));
}

TEST(ListViewFile, AListPlacedInAnInterfaceFileLoadsWithItsSettings)
{
    platform::controls::registerContainerClasses();
    registerInterfaceKitClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> root(loader.loadFile(testsupport::testDataPath(QStringLiteral("ListView.ui"))));
    ASSERT_TRUE(root);
    auto *list = platform::appkit::InterfaceLoader::outlet<VXListView>(root.get(), QStringLiteral("placeholders"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entryDenomination(), QStringLiteral("Element"));
    EXPECT_EQ(list->defaultBehavior(), VXListView::animatedNow);
    EXPECT_TRUE(list->entries().empty());
    EXPECT_EQ(list->lastLine()->parentWidget(), list);

    // Entries and rows take their features from the file.
    using platform::appkit::InterfaceLoader;
    auto *basic = InterfaceLoader::outlet<VXBasicListEntryView>(root.get(), QStringLiteral("effectEntry"));
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->features(), VXListEntryView::removable | VXListEntryView::draggable | VXListEntryView::copyable |
                                     VXListEntryView::enableBox);
    EXPECT_TRUE(basic->removeButton() && basic->dragButton() && basic->entryCopyButton() && basic->enabledBox());
    auto *openable = InterfaceLoader::outlet<VXOpenableListEntryView>(root.get(), QStringLiteral("holderEntry"));
    ASSERT_TRUE(openable);
    EXPECT_TRUE(openable->rowView()->deletable());
    EXPECT_FALSE(openable->rowView()->draggable());
    EXPECT_TRUE(openable->rowView()->editable());
    EXPECT_TRUE(openable->rowView()->darkLook());
    auto *row = InterfaceLoader::outlet<VXRowView>(root.get(), QStringLiteral("header"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), QStringLiteral("Photo 1"));
    EXPECT_TRUE(row->darkLook() && row->editable());
    EXPECT_FALSE(row->rightAligned());
    ASSERT_TRUE(row->removeButton());
    EXPECT_EQ(row->removeButton()->geometry().topLeft(), QPoint(6, 58 - 5 - 11)) << "on the left, from the frame";
}

}  // namespace
