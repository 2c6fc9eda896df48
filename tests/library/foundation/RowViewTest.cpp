/*
 * Checks a list row: where its title and buttons sit, when it reports clicks, how its title is
 * renamed in place and which colours it draws in. Mouse and key events are sent to the row, its
 * delegate's callbacks record what comes out, and the tests read the counter or the reported
 * title. Time comes from a manual clock installed before the row is made, so waits and fades move
 * on only when a test calls pass().
 */
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/controls/VXTextField.h"

#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

class RowViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        row = new VXRowView(true, &window);
        row->setGeometry(0, 0, 349, 58);
        row->setTitle(QStringLiteral("Photo 1"));
        delegate = std::make_shared<VXRowViewDelegate>();
        delegate->rowWasClicked = [this](VXRowView *) { ++clicks; };
        // The fixture keeps its own pointer to the delegate, so a test can add a callback such as
        // changedTitle later without setting the delegate again.
        row->setDelegate(delegate);
        window.resize(349, 58);
        window.show();
    }
    // The clock belongs to the fixture, so the global pointer to it has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }
    void pass(double seconds)
    {
        clock.advance(seconds);
        QCoreApplication::processEvents();
        // A second round, so that events posted while the first was being handled get their turn
        // too.
        QCoreApplication::processEvents();
    }
    // Two clicks in a row, within the double-click interval on the test clock.
    void doubleClick(const QPoint &point)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, point);
        QTest::mouseClick(row, Qt::LeftButton, {}, point);
    }
    // The title's centre lies 23 + 9 above the bottom edge, while Qt counts y from the top: 58 -
    // 32 = 26.
    QPoint onTitle() const { return QPoint(60, 58 - 23 - 9); }

    // Declared before the window and so destroyed after it: the row, a child of the window, never
    // outlives the clock.
    ManualClock clock{5};
    QWidget window;
    VXRowView *row = nullptr;
    std::shared_ptr<VXRowViewDelegate> delegate;
    int clicks = 0;
};

TEST_F(RowViewTest, TitleSitsAtTwentyThreeAndButtonsFollowTheirFlags)
{
    EXPECT_EQ(row->titleRect(), QRectF(30, 23, 349 - 40, 18));
    row->setDeletable(true);
    VXButton *first = row->removeButton();
    row->setDeletable(true);
    EXPECT_EQ(row->removeButton(), first);
    EXPECT_EQ(row->findChildren<VXButton *>().size(), 1) << "one remove button for two requests";
    row->setDeletable(false);
    EXPECT_EQ(row->removeButton(), nullptr);

    row->setMarkable(true);
    row->setIsMarked(true);
    // Lets the fade of the mark run to its end before its alpha is read.
    pass(1);
    EXPECT_EQ(row->markButton()->alphaValue(), 1) << "a marked row shows its mark though neither active nor hovered";
    row->setIsMarked(false);
    pass(1);
    EXPECT_EQ(row->markButton()->alphaValue(), 0);
}

// A row whose list narrows or widens after its buttons were made keeps each button at its edge:
// the remove button at the top right, the grip at the right, the mark at the left.
TEST_F(RowViewTest, ButtonsKeepToTheirEdgesWhenTheRowChangesWidth)
{
    row->setDeletable(true);
    row->setDraggable(true);
    row->setMarkable(true);
    // One width below the original 349 and one above it, so the buttons have to move both ways.
    for (const int width : {286, 420}) {
        row->resize(width, 58);
        EXPECT_EQ(row->removeButton()->geometry(), QRect(width - 27, 21 - 11, 11, 11)) << width;
        // QRect::right() is the left edge plus the width minus 1, hence the last term: at width
        // 286 the grip, 16 wide from x = 257, ends at 272.
        EXPECT_EQ(row->dragButton()->geometry().right(), width - 29 + 16 - 1) << width;
        EXPECT_EQ(row->markButton()->geometry().left(), 20) << width;
    }
}

TEST_F(RowViewTest, ClicksAreReportedAtOnceOrAfterHalfTheDoubleClickIntervalOnAnEditableTitle)
{
    QTest::mouseClick(row, Qt::LeftButton, {}, onTitle());
    EXPECT_EQ(clicks, 1) << "a row that is not editable reports at once";

    row->setEditable(true);
    // The interval is in milliseconds and the clock in seconds, so dividing by 2000 gives half of
    // it: 400 ms becomes 0.2 s.
    const double half = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2000.0;
    // Keeps the next click from forming a double click with the one before; the later pauses do
    // the same.
    pass(1);
    QTest::mouseClick(row, Qt::LeftButton, {}, onTitle());
    EXPECT_EQ(clicks, 1);
    // The two steps enclose the moment of the report: nothing 0.01 s before half the interval, the
    // click 0.01 s after it.
    pass(half - 0.01);
    EXPECT_EQ(clicks, 1);
    pass(0.02);
    EXPECT_EQ(clicks, 2) << "the title's single click waits half the interval";
    pass(1);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(clicks, 3) << "elsewhere at once";
}

TEST_F(RowViewTest, DoubleClickOnTheTitleRenamesWithReturnAndEscapeKeepsTheTitle)
{
    row->setEditable(true);
    doubleClick(onTitle());
    // Goes well past the wait for a single click, so a click still pending from the pair would
    // show up in the counter.
    pass(1);
    EXPECT_TRUE(row->isRenaming());
    EXPECT_EQ(clicks, 0) << "a double click on the title reports no click";
    EXPECT_EQ(row->renameField()->editor().text(), QStringLiteral("Photo 1"));
    row->renameField()->editor().setText(QStringLiteral("Beach"));
    QTest::keyClick(&row->renameField()->editor(), Qt::Key_Escape);
    EXPECT_FALSE(row->isRenaming());
    EXPECT_EQ(row->title(), QStringLiteral("Photo 1"));

    QString reported;
    delegate->changedTitle = [&reported](VXRowView *, const QString &title) { reported = title; };
    pass(1);
    doubleClick(onTitle());
    row->renameField()->editor().setText(QStringLiteral("Beach"));
    QTest::keyClick(&row->renameField()->editor(), Qt::Key_Return);
    EXPECT_EQ(reported, QStringLiteral("Beach")) << "the delegate takes the new title";
    // With changedTitle set, the row only reports the new text and leaves its own title alone;
    // storing it is up to the delegate.
    EXPECT_EQ(row->title(), QStringLiteral("Photo 1"));

    pass(1);
    doubleClick(QPoint(10, 5));
    pass(1);
    EXPECT_FALSE(row->isRenaming());
    EXPECT_EQ(clicks, 1) << "outside the title only the first click of the pair counts";
}

TEST_F(RowViewTest, GivingUpTheFocusEndsTheRenamingAndKeepsTheText)
{
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 0, 20, 10);
    other->show();
    window.activateWindow();
    // A widget has keyboard focus only in an active window, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    row->setEditable(true);
    doubleClick(onTitle());
    pass(1);
    ASSERT_TRUE(row->isRenaming());
    EXPECT_TRUE(row->renameField()->editor().hasFocus());
    row->renameField()->editor().selectAll();
    QTest::keyClicks(&row->renameField()->editor(), QStringLiteral("Harbour"));
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row->isRenaming());
    EXPECT_FALSE(row->renameField()->isVisible());
    // No changedTitle callback is set here, so the row stores the text itself. Losing the focus
    // commits like Return and does not discard like Escape.
    EXPECT_EQ(row->title(), QStringLiteral("Harbour"));
    EXPECT_EQ(clicks, 0);
}

}  // namespace

TEST_F(RowViewTest, TheLightLookTurnsDarkWhenShownWithADarkPalette)
{
    ASSERT_FALSE(row->darkLook());
    EXPECT_FALSE(row->drawsDark());
    EXPECT_LT(row->titleColour().lightnessF(), 0.5);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(43, 43, 46));
    window.setPalette(dark);
    EXPECT_TRUE(row->drawsDark());
    EXPECT_GT(row->titleColour().lightnessF(), 0.5);
    // Back to the default palette, so that only the row's own setting can make it dark in the last
    // check.
    window.setPalette(QPalette());
    row->setDarkLook(true);
    EXPECT_TRUE(row->drawsDark()) << "the dark look stays dark in a light palette";
}
