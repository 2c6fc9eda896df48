/*
 * Drives the library's floating helper windows against one real, active document window: a
 * one-button panel, a tooltip, a sliding drawer and the child-window classes. The fixture installs
 * a manual clock, so a test reaches a later moment by calling advance, which moves the clock and
 * then runs the event loop. Owner classes record the delegate calls they receive, and the tests
 * compare those counts after clicks, focus changes, resizes and closes. The last test needs no
 * document, as it checks only that the windows load with their views.
 */
#include "library/interface/VXChildSupportWindow.h"
#include "library/interface/VXFrameLessWindow.h"
#include "library/interface/VXToolTipController.h"
#include "library/panels/VXSingleButtonPanel.h"
#include "library/panels/VXSingleButtonPanelDelegate.h"
#include "library/panels/VXWindowDrawer.h"
#include "library/panels/VXWindowDrawerDelegate.h"

#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Records what the panel reports, so a test can check both that a call came and that it came once.
// Hides are counted rather than flagged because a second notice for the same hide must show up as
// a failure.
class PanelOwner : public QObject, public VXSingleButtonPanelDelegate {
public:
    int hides = 0;
    int clicks = 0;
    QList<bool> hovers;
    void panelChangedHovered(VXSingleButtonPanel *, bool hovered) override { hovers << hovered; }
    void panelWasClicked(VXSingleButtonPanel *) override { ++clicks; }
    void panelDidHide(VXSingleButtonPanel *) override { ++hides; }
};

// Besides counting, it looks at the drawer window from inside the callback, the one moment that
// tells a notice sent at the start of the slide from one sent after it.
class DrawerOwner : public QObject, public VXWindowDrawerDelegate {
public:
    int hides = 0;
    bool windowShownAtHide = false;
    VXWindowDrawer *drawer = nullptr;
    void windowDrawerDidHide(VXWindowDrawer *told) override
    {
        ++hides;
        windowShownAtHide = told->drawerWindow()->isVisible();
    }
};

// Delivers the press and the release directly to the given widget, so the result does not depend
// on which window lies on top at that point. The release passes NoButton as the held buttons,
// since by then none is down.
void click(QWidget *widget, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A shown, active document window with a text field that can take the focus.
class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock goes in before a test body builds its panel, tip or drawer, so the times these
        // take are measured on the manual clock from the start.
        Clock::setCurrent(&clock);
        document.resize(600, 400);
        field = new QLineEdit(&document);
        field->setGeometry(10, 10, 100, 24);
        canvas = new QWidget(&document);
        canvas->setGeometry(100, 50, 400, 300);
        document.show();
        // Some tests move the focus into the text field, and Qt gives a widget the keyboard focus
        // only while its window is active.
        document.activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The clock is a member of the fixture, which is destroyed after this call. Leaving it
        // installed would keep a pointer to a dead object as the current clock for later tests.
        Clock::setCurrent(nullptr);
    }
    // The clock moves first and the events run second, so work that the new time makes due can
    // finish before the caller checks its results.
    void advance(double seconds)
    {
        clock.advance(seconds);
        QApplication::processEvents();
    }

    ManualClock clock{100};
    QWidget document;
    QLineEdit *field = nullptr;
    QWidget *canvas = nullptr;
};

TEST_F(Panels, PanelTellsOnlyThePreviousOwnerAndIsAsTallAsItsMessage)
{
    VXSingleButtonPanel panel;
    PanelOwner first, second;
    panel.showOver(&document, QPoint(20, 30), &first, QString(), QStringLiteral("Unlock"));
    ASSERT_TRUE(panel.isShown());
    auto *button = panel.view()->findChild<QAbstractButton *>(QStringLiteral("button"));
    // With an empty message the button alone sets the height: its own height plus 20 for the space
    // around it.
    EXPECT_EQ(panel.panelWindow()->height(), button->height() + 20);
    EXPECT_EQ(panel.panelWindow()->pos(), QPoint(20, 30)) << "its top left corner at the point";

    // Showing for a new owner takes the panel from the first one, which hears of one hide, while
    // the new owner hears nothing. The next call names the same owner again and must leave both
    // counts alone.
    panel.showOver(&document, QPoint(20, 30), &second, QStringLiteral("Short."), QStringLiteral("Unlock"));
    EXPECT_EQ(first.hides, 1);
    EXPECT_EQ(second.hides, 0);
    const int shortHeight = panel.panelWindow()->height();
    panel.showOver(&document, QPoint(20, 30), &second,
                   QStringLiteral("This placeholder is protected. Unlock it to change its image, its text or its "
                                  "effects; the lock keeps it as the template made it."),
                   QStringLiteral("Unlock"));
    EXPECT_EQ(first.hides, 1);
    EXPECT_EQ(second.hides, 0) << "the same owner again is not told";
    // Only the text differs between the two calls, so the extra height comes from the longer
    // message.
    EXPECT_GT(panel.panelWindow()->height(), shortHeight);
    EXPECT_EQ(panel.panelWindow()->width(), panel.view()->width());

    QWidget *background = panel.view()->findChild<QWidget *>(QStringLiteral("background"));
    // Hovering is reported by the background view, so the enter and leave events go to it and not
    // to the panel window. The current owner receives true and then false.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(background, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(background, &leave);
    EXPECT_EQ(second.hovers, QList<bool>({true, false}));
    EXPECT_TRUE(first.hovers.isEmpty());

    button->click();
    EXPECT_EQ(second.clicks, 1);
    EXPECT_TRUE(panel.isShown()) << "the owner decides";
    // A hide request counts only when it comes from the current owner. A former owner that tidies
    // up late therefore cannot close a panel that now serves someone else.
    panel.hideForDelegate(&first);
    EXPECT_TRUE(panel.isShown());
    panel.hideForDelegate(&second);
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(second.hides, 0) << "hiding for the owner sends nothing";
}

TEST_F(Panels, PanelHidesOnceWhenTheDocumentWindowIsClickedOrTakesTheFocus)
{
    VXSingleButtonPanel panel;
    PanelOwner owner;
    for (const bool byClick : {true, false}) {
        // The same owner serves both passes, so the count is reset to let each pass expect exactly
        // 1.
        owner.hides = 0;
        panel.showOver(&document, QPoint(200, 100), &owner, QStringLiteral("Locked"), QStringLiteral("Unlock"));
        // The panel has to be key first, because both passes check what happens when the document
        // takes that state back.
        ASSERT_TRUE(panel.panelWindow()->isKeyWindow());
        if (byClick)
            click(canvas, QPoint(5, 5));
        else
            field->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(owner.hides, 1) << (byClick ? "click" : "focus");
        EXPECT_FALSE(panel.isShown());
        // The delegate is cleared along with the hide, so the panel keeps no pointer to an owner
        // it has finished with.
        EXPECT_EQ(panel.delegate(), nullptr);
    }
}

TEST_F(Panels, ToolTipStaysInsideTheWindowAndGoesAfterThirtySeconds)
{
    VXToolTipController tips;
    // The point lies 10 from the right edge and 5 from the bottom of the 600 by 400 document, too
    // close for the text to fit beside it.
    tips.showTooltip(QStringLiteral("Drop a <b>photo</b> here"), QPoint(590, 395), canvas);
    ASSERT_TRUE(tips.isShowing());
    EXPECT_TRUE(tips.toolTipLabel()->text().contains(QStringLiteral("<b>photo</b>")));
    const QRect frame = tips.tipWindow()->geometry();
    EXPECT_TRUE(document.rect().contains(frame)) << "pushed back inside";
    // QRect::right() is x plus width minus 1, so a tip flush with a 600 wide window ends at 599,
    // and at 399 below.
    EXPECT_EQ(frame.right(), document.width() - 1);
    EXPECT_EQ(frame.bottom(), document.height() - 1);
    QApplication::processEvents();
    const QLabel *label = tips.toolTipLabel();
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the whole text fits";
    EXPECT_GE(label->height(), label->sizeHint().height());

    tips.showTooltip(QStringLiteral("Near the top left"), QPoint(40, 30), canvas);
    // The canvas starts at (100, 50), yet the tip lands at (40, 30): the point is measured in the
    // document window, not in the view passed along with it.
    EXPECT_EQ(tips.tipWindow()->pos(), QPoint(40, 30)) << "its top left corner at the point";

    QWidget other;
    // Hiding for a view that did not show the tip must leave it up.
    tips.hideForView(&other);
    EXPECT_TRUE(tips.isShowing());
    advance(29);
    EXPECT_TRUE(tips.isShowing());
    // This brings the total to 30.5 seconds, just past the limit, after 29 seconds had left the
    // tip showing.
    advance(1.5);
    EXPECT_FALSE(tips.isShowing());

    tips.showTooltip(QString(), QPoint(40, 30), canvas);
    EXPECT_FALSE(tips.isShowing()) << "an empty text shows nothing";
    tips.showTooltip(QStringLiteral("Tip"), QPoint(40, 30), canvas);
    document.close();
    EXPECT_FALSE(tips.isShowing()) << "the window's closing takes the tip";
}

TEST_F(Panels, DrawerSlidesOutOfTheViewsRightEdgeFollowsItsParentAndAutohides)
{
    // Declared before the drawer and so destroyed after it, which keeps the drawer's delegate
    // alive as long as the drawer itself.
    DrawerOwner owner;
    VXWindowDrawer drawer;
    auto *content = new QWidget;
    content->resize(150, 10);
    drawer.setContentView(content);
    drawer.setDelegate(&owner);
    drawer.setAutohide(true);

    const double duration = drawer.showOverView(canvas);
    // The time is 0.2 seconds scaled by 149/150, the share of the width the slide covers, which
    // gives about 0.1987 seconds.
    EXPECT_NEAR(duration, 0.2 * 149 / 150, 1e-9);
    advance(duration + 0.1);
    // The canvas spans x 100 to 500, so a drawer 150 wide starts at 350. It takes the canvas's top
    // and height, and the content grows from 10 to 300 with it.
    EXPECT_EQ(drawer.drawerWindow()->geometry(), QRect(500 - 150, 50, 150, 300));
    EXPECT_EQ(content->height(), 300);
    EXPECT_TRUE(drawer.drawerWindow()->isKeyWindow());

    document.resize(700, 500);
    canvas->setGeometry(100, 50, 500, 400);
    // The one-pixel change sends the document another resize after the canvas has its new frame,
    // so the drawer can be placed from the final edge at 100 + 500 = 600.
    document.resize(701, 500);
    QApplication::processEvents();
    EXPECT_EQ(drawer.drawerWindow()->geometry(), QRect(600 - 150, 50, 150, 400)) << "flush with the right edge";

    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(owner.hides, 1);
    EXPECT_TRUE(owner.windowShownAtHide) << "told when the slide starts";
    EXPECT_TRUE(drawer.isClosing());
    // A full slide lasts 0.2 seconds, so 0.25 is enough to finish it. The count stays at 1, as the
    // end of the slide sends no second notice.
    advance(0.25);
    EXPECT_FALSE(drawer.drawerWindow()->isVisible());
    EXPECT_EQ(owner.hides, 1);

    // Shown again while sliding shut: it opens again and stays open.
    drawer.showOverView(canvas);
    advance(0.3);
    drawer.hideDrawer();
    EXPECT_EQ(owner.hides, 2);
    drawer.showOverView(canvas);
    EXPECT_FALSE(drawer.isClosing());
    // Waiting well past the length of either slide proves that the interrupted closing does not
    // hide the window later.
    advance(0.5);
    EXPECT_TRUE(drawer.drawerWindow()->isVisible());
    EXPECT_EQ(drawer.drawerWindow()->width(), 150);

    // The parent closes: shut at once.
    document.close();
    // The clock is not advanced after the close, so the drawer must go without a slide.
    EXPECT_FALSE(drawer.drawerWindow()->isVisible());
    EXPECT_FALSE(drawer.isClosing());
}

TEST_F(Panels, ChildWindowsPassCloseToTheirParentAndKeepItKey)
{
    VXChildSupportWindow parent;
    parent.setGeometry(10, 10, 200, 200);
    parent.addToParentWindow(&document);
    VXChildSupportWindow child;
    child.setGeometry(20, 20, 50, 50);
    // This mark makes the child hand a close request on to its parent, which the end of the test
    // relies on.
    child.setIsChildWindow(true);
    child.addToParentWindow(&parent);
    parent.makeKeyAndOrderFront();
    child.makeKeyAndOrderFront();
    EXPECT_TRUE(child.isKeyWindow());
    EXPECT_TRUE(parent.isKeyWindow()) << "key while its child is";
    EXPECT_TRUE(child.validateCloseCommand());

    // The child gives up key first, because the parent counts as key for as long as its child
    // does.
    child.resignKeyWindow();
    parent.resignKeyWindow();
    EXPECT_FALSE(parent.isKeyWindow());

    child.performClose();
    EXPECT_FALSE(parent.isVisible()) << "the parent closed";
    // Closing also detaches the window from the document, so no parent link is left behind.
    EXPECT_EQ(parent.parentWindow(), nullptr);
}

TEST(InterfaceFiles, ToolTipAndPanelLoadWithTheirOutlets)
{
    VXToolTipController tips;
    // Asserted rather than expected, since the checks that follow are pointless without a loaded
    // window.
    ASSERT_NE(tips.window(), nullptr);
    EXPECT_NE(tips.tipWindow(), nullptr);
    EXPECT_NE(tips.toolTipLabel(), nullptr);
    VXSingleButtonPanel panel;
    ASSERT_NE(panel.view(), nullptr);
    for (const char *name : {"label", "button", "background"})
        EXPECT_NE(panel.view()->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    VXFrameLessWindow frameless(QRect(0, 0, 120, 80));
    EXPECT_TRUE(frameless.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frameless.testAttribute(Qt::WA_TranslucentBackground));
}

}  // namespace
