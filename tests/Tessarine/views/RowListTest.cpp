/*
 * Drives a list controller over a stack view and compares what it reports to its delegate, as
 * exact strings, with what the stack and the rows then show. The recorder stands in as delegate
 * and puts the seconds since `recorder.start` before each report. Time comes from a manual clock
 * shared by the fixture, so delayed reports appear only after `advance`. A test therefore acts,
 * moves the clock if it expects something late, compares, and clears the reports before its next
 * step.
 */
#include "support/ClockSteps.h"
#include "RowListRecorder.h"

#include "Tessarine/views/ViewClasses.h"
#include "platform/controls/StackView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using platform::controls::StackView;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using testsupport::RowListRecorder;
using Tessarine::VXListRowView;
using Tessarine::VXListViewController;

namespace {

QStringList namesOf(const QList<QWidget *> &views)
{
    QStringList names;
    for (const QWidget *view : views)
        names << view->objectName();
    return names;
}

// A QList of row pointers does not convert to a QList of widget pointers, so rows need an overload
// of their own.
QStringList namesOf(const QList<VXListRowView *> &rows)
{
    QStringList names;
    for (const QWidget *row : rows)
        names << row->objectName();
    return names;
}

// Members are destroyed in reverse order: the list goes before the window that owns the stack, and
// the clock goes last.
class RowListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tessarine::registerViewClasses(); }
    void SetUp() override
    {
        // The manual clock has to be current before `recorder.start` is read and before the list
        // acts, so that both count from 100 and an immediate report reads 0.0.
        Clock::setCurrent(&clock);
        recorder.start = clock.now();
        window.resize(300, 600);
        stack = new StackView(&window);
        stack->setGeometry(0, 0, 300, 600);
        list.setView(stack);
        list.setDelegate(&recorder);
    }
    // Runs before the members are destroyed, so no global pointer to the fixture's clock outlives
    // it.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // A row without header, with content that opens and closes.
    VXListRowView *makeRow(const char *name, bool withContent = true)
    {
        auto *row = new VXListRowView;
        row->setHeaderNibName({});
        row->setObjectName(QString::fromLatin1(name));
        row->setMinimumHeight(30);
        if (withContent) {
            auto *content = new QWidget;
            content->setMinimumHeight(50);
            row->setContentView(content);
        }
        return row;
    }
    // Reports made while filling the list are dropped, so a test compares only what its own steps
    // cause.
    void addRows(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            list.addRow(makeRow(name));
        recorder.reports.clear();
    }
    void advance(double seconds) { testsupport::advanceInSteps(clock, seconds); }

    ManualClock clock{100};
    QWidget window;
    StackView *stack = nullptr;
    VXListViewController list;
    RowListRecorder recorder;
};

// Removals and moves report positions in the stack, counted from the top, while insertions report
// the logical index. With n rows from bottom to top, logical index i lies at stack position n - 1
// - i: A, logical 0 of 3, is removed from position 2.
TEST_F(RowListTest, OrderMapsLogicalIndicesOntoStackPositions)
{
    struct Case {
        VXListViewController::Order order;
        QStringList stackFromTop;
        QStringList removeFirst;   // report of removeRowAt(0)
        QStringList moveFirstToEnd;  // reports of moveRow(0, 3), then rows in logical order
    };
    // For the move to the end, A goes from logical 0 to logical 2. That is stack 0 to 2 from the
    // top down, but stack 2 to 0 from the bottom up; the logical order B C A is the same for both.
    const Case cases[] = {
        {VXListViewController::Order::topToBottom, {"A", "B", "C"}, {"0.0 remove A 0"}, {"0.0 move A 0 2", "B C A"}},
        {VXListViewController::Order::bottomToTop, {"C", "B", "A"}, {"0.0 remove A 2"}, {"0.0 move A 2 0", "B C A"}},
    };
    // Both rounds use the same list: the second finds D, B and C left by the first and must empty
    // the stack before it changes the order.
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        // Views taken out of the stack are the taker's.
        for (QWidget *view : stack->views(StackView::Gravity::Center)) {
            stack->removeView(view);
            delete view;
        }
        list.setOrder(c.order);
        addRows({"A", "B", "C"});
        EXPECT_EQ(namesOf(list.stackOrder()), c.stackFromTop);
        EXPECT_EQ(namesOf(list.rows()), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(list.at(0)->objectName(), "A");
        EXPECT_EQ(list.at(3), nullptr);
        EXPECT_EQ(list.at(-1), nullptr);

        // Moving to where it is, or just after, changes and reports nothing.
        list.moveRow(0, 0);
        list.moveRow(0, 1);
        EXPECT_TRUE(recorder.reports.isEmpty());
        // The target is an insertion point counted before the row is taken out, so 3, the row
        // count, means the end and A lands at index 2. For the same reason a target of 1 above
        // left A in place.
        list.moveRow(0, 3);
        EXPECT_EQ(recorder.reports, QStringList{c.moveFirstToEnd[0]});
        EXPECT_EQ(namesOf(list.rows()).join(' '), c.moveFirstToEnd[1]);
        list.moveRow(2, 0);  // back to A B C
        recorder.reports.clear();

        // The pointer is kept because the list can no longer find the row after removal, and the
        // caller has to delete it.
        VXListRowView *first = list.at(0);
        list.removeRowAt(0);
        EXPECT_EQ(recorder.reports, c.removeFirst);
        EXPECT_EQ(first->delegate(), nullptr);
        delete first;
        recorder.reports.clear();
        // Insertions report the logical position itself.
        list.insertRow(makeRow("D"), 0);
        EXPECT_EQ(recorder.reports, QStringList{"0.0 insert D 0"});
        EXPECT_EQ(namesOf(list.rows()), (QStringList{"D", "B", "C"}));
        recorder.reports.clear();
    }
}

TEST_F(RowListTest, SelectionReportsDeselectBeforeSelectAndClosesAndOpensLater)
{
    addRows({"A", "B"});
    VXListRowView *a = list.at(0);
    VXListRowView *b = list.at(1);
    list.rowWasClicked(a);
    advance(0.5);
    // Selection is reported at once, but opening only 0.4 seconds later, inside the 0.5 that were
    // advanced.
    EXPECT_EQ(recorder.text(), "0.0 canSelect A | 0.0 select A | 0.4 open A");
    EXPECT_TRUE(!a->contentView()->isHidden());
    recorder.reports.clear();

    recorder.start = clock.now();
    list.rowWasClicked(b);
    // The delegate is asked before A is deselected, so a refusal can leave the old selection
    // alone. Opening and closing are not reported yet because the clock has not moved.
    EXPECT_EQ(recorder.reports, (QStringList{"0.0 canSelect B", "0.0 deselect A", "0.0 select B"}));
    advance(0.5);
    EXPECT_EQ(recorder.text(), "0.0 canSelect B | 0.0 deselect A | 0.0 select B | 0.4 close A | 0.4 open B");
    EXPECT_FALSE(!a->contentView()->isHidden());
    EXPECT_EQ(list.selectedIndex(), 1);
    recorder.reports.clear();

    // Setting the same row again reports nothing; clicking the selected row deselects without asking.
    list.setSelectedRow(b);
    EXPECT_TRUE(recorder.reports.isEmpty());
    recorder.start = clock.now();
    list.rowWasClicked(b);
    EXPECT_EQ(recorder.reports, QStringList{"0.0 deselect B"});
    EXPECT_EQ(list.selectedRow(), nullptr);
    EXPECT_EQ(list.selectedIndex(), VXListViewController::notFound);
    // Lets the closing of B run out, so that its late report cannot mix with those of the next
    // click.
    advance(0.5);
    recorder.reports.clear();

    // A refusing delegate keeps the selection as it is.
    recorder.canSelect = false;
    recorder.start = clock.now();
    list.rowWasClicked(a);
    EXPECT_EQ(recorder.reports, QStringList{"0.0 canSelect A"});
    EXPECT_EQ(list.selectedRow(), nullptr);
}

TEST_F(RowListTest, RemovingTheSelectedRowKeepsItUntilItIsDeleted)
{
    addRows({"A", "B"});
    VXListRowView *a = list.at(0);
    list.setSelectedRow(a);
    list.removeRow(a);
    // The selection holds the row itself, not its index: the removed row is still selected, yet
    // has no position to give.
    EXPECT_EQ(list.selectedRow(), a);
    EXPECT_EQ(list.selectedIndex(), VXListViewController::notFound);
    recorder.reports.clear();
    // Removing again is no longer a row of the list: nothing is reported.
    list.removeRow(a);
    EXPECT_TRUE(recorder.reports.isEmpty());
    advance(0.5);
    recorder.reports.clear();
    delete a;
    // Deleting the row clears the selection, so no dangling pointer is left.
    EXPECT_EQ(list.selectedRow(), nullptr);
    recorder.start = clock.now();
    list.setSelectedRow(list.at(0));
    // Selecting from code does not ask `canSelect`, and the deleted A brings no deselect report.
    EXPECT_EQ(recorder.reports, QStringList{"0.0 select B"});
}

TEST_F(RowListTest, MarksFootersAndContextLookups)
{
    addRows({"A", "B", "C"});
    QObject holder;
    list.at(1)->setContext(&holder);
    list.at(2)->setContext(&holder);
    // Gives A a context too, so that the later lookup of null passes over it and finds B.
    list.at(0)->setContext(&list);
    // B and C both carry this context; the first in logical order is returned.
    EXPECT_EQ(list.indexFor(&holder), 1);
    EXPECT_EQ(list.rowFor(&holder), list.at(1));
    QObject stranger;
    EXPECT_FALSE(list.indexFor(&stranger));
    list.at(1)->setContext(nullptr);
    // Null is matched like any other context: it finds the first row that has none.
    EXPECT_EQ(list.indexFor(nullptr), 1);

    list.toggleMarkWithRow(list.at(2));
    list.toggleMarkWithRow(list.at(2));
    EXPECT_EQ(recorder.reports, (QStringList{"0.0 mark C on", "0.0 mark C off"}));

    auto *footer = new QWidget;
    auto *second = new QWidget;
    list.setFooter(footer);
    EXPECT_EQ(stack->views(StackView::Gravity::Bottom), QList<QWidget *>{footer});
    list.setFooter(second);
    EXPECT_EQ(stack->views(StackView::Gravity::Bottom), QList<QWidget *>{second});
    list.setFooter(nullptr);
    EXPECT_TRUE(stack->views(StackView::Gravity::Bottom).isEmpty());
    // A replaced or cleared footer leaves the stack without being deleted, so both remain the
    // test's to delete.
    delete footer;
    delete second;

    // A view of another class in the rows' group empties rows() but not the lookup by position.
    auto *stray = new QWidget;
    stack->addView(stray, StackView::Gravity::Center);
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(list.at(0)->objectName(), "A");
    // Position 3 is now occupied by the stray view, but as it is not a row the lookup still gives
    // null.
    EXPECT_EQ(list.at(3), nullptr);
}

TEST_F(RowListTest, APlainViewGetsItsOwnStackWithOneWarningAndBadPositionsAreRefused)
{
    VXListViewController plain;
    auto *view = new platform::appkit::View(&window);
    view->resize(200, 300);
    plain.setView(view);
    // The warning is expected from the first request for the stack, not from `setView`.
    QTest::ignoreMessage(QtWarningMsg, "Warning: VXListViewController's view is not a NSStackView");
    StackView *own = plain.stackView();
    EXPECT_EQ(own->parentWidget(), view);
    EXPECT_EQ(plain.stackView(), own);  // the same stack, made once
    plain.addRow(makeRow("A", false));
    plain.addRow(makeRow("B", false));
    EXPECT_EQ(namesOf(own->views(StackView::Gravity::Center)), (QStringList{"A", "B"}));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Warning: .*insert"));
    // With two rows, position 5 is refused. No parent takes the row then, so the unique pointer
    // deletes it.
    const std::unique_ptr<VXListRowView> far(makeRow("far", false));
    plain.insertRow(far.get(), 5);
    EXPECT_EQ(far->parent(), nullptr) << "a refused row stays the caller's";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Warning: .*no row"));
    plain.removeRowAt(2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Warning: .*move"));
    // With two rows the last insertion point is 2, so 3 is refused.
    plain.moveRow(0, 3);
    EXPECT_EQ(plain.rows().size(), 2);
}

}  // namespace

// A row's header takes the keyboard: Down and Up walk the headers of the list, a letter goes to
// the next row titled with it, and Return and Space select the row as a click does.
TEST_F(RowListTest, TheHeadersAnswerArrowsLettersReturnAndSpace)
{
    QList<VXListRowView *> rows;
    for (const char *title : {"Save to Disk", "Open in Application", "Desktop Picture", "Share"}) {
        auto *content = new QWidget;
        content->setMinimumHeight(40);
        VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
        row->setTitle(QString::fromLatin1(title));
        list.addRow(row);
        rows.append(row);
    }
    window.show();
    window.activateWindow();
    // The application has a focus widget only while one of its windows is active, so the key
    // presses below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    advance(1);
    const auto header = [&rows](int index) -> QWidget * { return rows.at(index)->header(); };
    ASSERT_TRUE(header(0));
    EXPECT_TRUE(header(0)->focusPolicy() & Qt::TabFocus) << "a clickable header is no stop of Tab";
    header(0)->setFocus(Qt::TabFocusReason);
    struct Press {
        Qt::Key key;
        int focused;
    };
    // Each press starts where the last one left the focus. A letter searches from the row after
    // the focused one and wraps round: S on "Save to Disk" (0) goes to "Share" (3), then D passes
    // the end and finds "Desktop Picture" (2), and O wraps again to "Open in Application" (1).
    const Press presses[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 3},
                             {Qt::Key_Home, 0}, {Qt::Key_S, 3}, {Qt::Key_D, 2}, {Qt::Key_O, 1}};
    for (const Press &each : presses) {
        QTest::keyClick(QApplication::focusWidget(), each.key);
        EXPECT_EQ(QApplication::focusWidget(), header(each.focused)) << QKeySequence(each.key).toString().toStdString();
    }
    // The table ends on row 1, so Return selects that one. The focus stays on its header, from
    // which Down reaches row 2 for Space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(list.selectedRow(), rows.at(1)) << "Return does not select the row";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(list.selectedRow(), rows.at(2)) << "Space does not select the row";
}
