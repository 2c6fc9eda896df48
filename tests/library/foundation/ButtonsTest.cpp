/*
 * Drives the button controls with synthetic mouse events and compares their look, titles, hints
 * and the actions they send. The tests share a Recorder that stands as the target: an action named
 * "press:" arrives in the slot press, which stores what the sender reports at that moment. Some
 * tests call the event handlers directly, others send events through a shown window. Where delays
 * matter, a ManualClock is made current, so time moves when the test advances it and then
 * processes events. Such a test clears the current clock again at its end.
 */
#include "library/controls/VXButton.h"
#include "library/interface/VXHintController.h"
#include "library/interface/VXToolTipController.h"
#include "library/controls/VXDragButton.h"
#include "library/controls/VXPopupButton.h"
#include "library/controls/VXToolBarButton.h"

#include "platform/appkit/Menu.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Clock.h"
#include "support/MouseEvents.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using platform::appkit::Event;
using platform::appkit::Menu;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Gives the path of a folder in the Buttons test data, so "MidDown" becomes
// Buttons/MidDown.button.
QString buttonFolder(const QString &name)
{
    return testsupport::testDataPath(QStringLiteral("Buttons/") + name + QStringLiteral(".button"));
}

// A missing image gives an empty name, so a comparison with a file name fails instead of
// dereferencing null.
QString fileOf(const std::shared_ptr<VXButtonImage> &image)
{
    return image ? QFileInfo(image->path()).fileName() : QString();
}

// Records actions and hover reports; reads the sender's state inside the action, as targets do.
class Recorder : public QObject {
    Q_OBJECT
public:
    // Slot reports in order of arrival. Hover reports and actions share the list, so a test can
    // check their order among each other.
    QStringList calls;
    QList<int> statesSeen;
    // This list and the next two grow together, one entry for an action from a drag button, so the
    // same index in all three means the same action.
    QList<QSizeF> lastDistances;
    QList<QSizeF> fullDistances;
    QList<int> dragStates;

public slots:
    // The state is read while the action runs, not afterwards, which is how a test can tell that a
    // switch has toggled before its action goes out.
    void press(QObject *sender)
    {
        calls << QStringLiteral("press");
        if (auto *button = qobject_cast<VXButton *>(sender))
            statesSeen << button->state();
        // For a sender that is no drag button the cast gives null and the three drag lists stay as
        // they are.
        if (auto *handle = qobject_cast<VXDragButton *>(sender)) {
            lastDistances << handle->lastDragDistance();
            fullDistances << handle->fullDragDistance();
            dragStates << handle->dragState();
        }
    }
    // No test sets this as an action: the button calls it on its target when the pointer comes in
    // or goes out, also in the middle of a press.
    void buttonHovered(QObject *, bool hovered) { calls << (hovered ? QStringLiteral("hovered") : QStringLiteral("left")); }
    void pickItem(QObject *) { calls << QStringLiteral("pick"); }
    // The odd spelling matters: the popup button forms this name by putting "hover" before the
    // colon of "pickItem:".
    void pickItemhover(QObject *) { calls << QStringLiteral("hover"); }
    void own(QObject *) { calls << QStringLiteral("own"); }
};

// The window is the button's Qt parent and deletes it, so a test that deletes the button itself
// must clear the pointer and not touch it again.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        button = new VXButton(&window);
        // The points in the tests are relative to the button: (5, 5) lies inside this 80 by 24
        // frame, (200, 5) outside it.
        button->setFrame(QRectF(10, 10, 80, 24));
        button->setTarget(&recorder);
        button->setAction(QStringLiteral("press:"));
    }
    QWidget window;
    VXButton *button = nullptr;
    Recorder recorder;
};

TEST_F(ButtonTest, NameWithoutResourcesGivesATitleOnlyButtonSizedByPaddingsAndTitle)
{
    EXPECT_EQ(button->name(), QStringLiteral("NoImagesName"));
    EXPECT_EQ(button->buttonState(), VXButton::normalState);
    button->setName(QStringLiteral("NotExistingButton"));
    button->setTitle(QStringLiteral("OK"));
    for (bool on : {false, true}) {
        // The argument picks the set, false for off and true for on. Without a folder to load
        // from, both are null.
        EXPECT_FALSE(button->midImages(on));
        EXPECT_FALSE(button->leftImages(on));
        EXPECT_FALSE(button->symbolImages(on));
    }
    // The width is rounded up to whole points. It must not be 0, or the width checks below would
    // hold for a button that ignores its title.
    const double titleWidth = std::ceil(button->stringWithFieldAttributes().size().width());
    ASSERT_GT(titleWidth, 0);
    EXPECT_EQ(button->intrinsicContentSize().width(), titleWidth);
    // The last two paddings count for the width: 5 + 7 adds 12 to the title.
    button->setPadding({0, 0, 5, 7});
    EXPECT_EQ(button->intrinsicContentSize().width(), titleWidth + 12);

    button->setName(QStringLiteral("Remove"));
    EXPECT_EQ(button->description(), QStringLiteral("VXButton (Remove): OK"));
    // Drawing a title-only button draws something and builds no background.
    const QImage drawn = button->grab().toImage();
    EXPECT_TRUE(button->cachedButtonImage(1).isNull());
    EXPECT_FALSE(drawn.isNull());
}

TEST_F(ButtonTest, FolderWithOnlyAMiddleDownImageFillsEveryStateFromTheNormalImages)
{
    button->loadButtonInDirectory(buttonFolder(QStringLiteral("MidDown")));
    // The references below dereference these pointers, so the test has to stop here if one is
    // null.
    ASSERT_TRUE(button->midImages(false) && button->leftImages(false) && button->rightImages(false));
    const VXButtonImageSet &mid = *button->midImages(false);
    const VXButtonImageSet &left = *button->leftImages(false);
    EXPECT_EQ(fileOf(mid[VXButton::normalState]), QStringLiteral("Mid-Normal.tiff"));
    EXPECT_EQ(fileOf(mid[VXButton::downState]), QStringLiteral("Mid-Down.tiff"));
    // These compare pointers, not pixels: the state without a file of its own holds the very image
    // of the normal state.
    EXPECT_EQ(mid[VXButton::disabledState], mid[VXButton::normalState]);
    EXPECT_EQ(left[VXButton::downState], left[VXButton::normalState]);
    EXPECT_EQ(left[VXButton::disabledState], left[VXButton::normalState]);
    // The hover image is composed: green normal, blue down over it at half opacity.
    const QColor hover = mid[VXButton::hoverState]->image().pixelColor(1, 1);
    // The normal image's green is 200, as the drawing below shows, and half of it under the down
    // image leaves 100. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(hover.green(), 100, 2);
    EXPECT_NEAR(hover.blue(), 100, 2);
    // A composed image comes from no file, so its path is empty.
    EXPECT_TRUE(mid[VXButton::hoverState]->path().isEmpty());
    // The on state shares the off images.
    EXPECT_EQ(*button->midImages(true), mid);
    EXPECT_FALSE(button->symbolImages(false));
    // Images are read only when drawn.
    EXPECT_FALSE(left[VXButton::normalState]->isDecoded());
    const QImage drawn = button->grab().toImage();
    // The left cap is asked and not the middle, because the middle's hover image was already read
    // above for its colour.
    EXPECT_TRUE(left[VXButton::normalState]->isDecoded());
    EXPECT_FALSE(button->cachedButtonImage(VXButton::normalState).isNull());
    // The middle stretches between caps as wide as the height keeps them (4 x 8 at 24 high: 12).
    EXPECT_EQ(QColor(drawn.pixel(40, 12)).green(), 200);
    // With caps 12 wide in a button 80 wide, x = 5 falls in the left cap (0 to 12), 75 in the
    // right one (68 to 80) and 40 in the middle.
    EXPECT_EQ(QColor(drawn.pixel(5, 12)).red(), 10);
    EXPECT_EQ(QColor(drawn.pixel(75, 12)).blue(), 30);
}

TEST_F(ButtonTest, DarkFilesAreTakenWhenPresentAndAnAppearanceChangeDropsTheCache)
{
    // The extension is set before loading, so that the load looks for dark files.
    button->setAppearanceExtension(QStringLiteral("-Dark"));
    button->loadButtonInDirectory(buttonFolder(QStringLiteral("MidDown")));
    EXPECT_EQ(fileOf((*button->midImages(false))[VXButton::normalState]), QStringLiteral("Mid-Normal-Dark.tiff"));
    // The choice is made file by file: the left cap has no dark version in this folder and falls
    // back to the plain one, although the middle is dark.
    EXPECT_EQ(fileOf((*button->leftImages(false))[VXButton::normalState]), QStringLiteral("Left-Normal.tiff"));

    // A tool-bar button reloads from its bar folder when its window turns dark or light.
    auto *barButton = new VXToolBarButton(&window);
    barButton->setFrame(QRectF(0, 0, 80, 24));
    // No load call follows: setting the bar name and the name is enough to give the button its
    // images.
    barButton->setBarName(QStringLiteral("Default"));
    barButton->setName(QStringLiteral("Action"));
    ASSERT_TRUE(barButton->midImages(false));
    EXPECT_EQ(fileOf((*barButton->midImages(false))[VXButton::normalState]), QStringLiteral("Mid-Normal.tiff"));
    // Drawing fills the cache first. Without this, an empty cache after the change of appearance
    // would prove nothing.
    barButton->grab();
    EXPECT_FALSE(barButton->cachedButtonImage(VXButton::normalState).isNull());
    // The appearance is set on the window alone, and the button inside it must notice by itself.
    platform::appkit::ViewAppearance::set(window, platform::appkit::Appearance::Kind::dark);
    EXPECT_EQ(barButton->appearanceExtension(), QStringLiteral("-Dark"));
    EXPECT_TRUE(barButton->cachedButtonImage(VXButton::normalState).isNull());
    EXPECT_EQ(fileOf((*barButton->midImages(false))[VXButton::normalState]), QStringLiteral("Mid-Normal-Dark.tiff"));
    // This folder has files of its own for the on state, marked "ON" before the state's name, and
    // the dark extension comes last.
    EXPECT_EQ(fileOf((*barButton->midImages(true))[VXButton::normalState]), QStringLiteral("Mid-ON-Normal-Dark.tiff"));
    platform::appkit::ViewAppearance::set(window, platform::appkit::Appearance::Kind::light);
    EXPECT_EQ(fileOf((*barButton->midImages(false))[VXButton::normalState]), QStringLiteral("Mid-Normal.tiff"));
}

TEST_F(ButtonTest, OnSymbolsSwapNormalAndDownUnlessStateIndependentBothWays)
{
    button->loadButtonInDirectory(buttonFolder(QStringLiteral("Symbols")));
    ASSERT_TRUE(button->symbolImages(false) && button->symbolImages(true));
    // A copy, not a reference: the checks below compare with the images as first loaded, whatever
    // the button does to its sets since then.
    const VXButtonImageSet off = *button->symbolImages(false);
    // Looks the on set up anew at each call, since changing the flag or loading again may replace
    // it.
    const auto onFiles = [&] {
        const VXButtonImageSet &on = *button->symbolImages(true);
        return QStringList{fileOf(on[VXButton::normalState]), fileOf(on[VXButton::downState])};
    };
    // Being on reverses the pair: at rest the on button shows the down symbol, and pressed it
    // shows the normal one.
    EXPECT_EQ(onFiles(), (QStringList{QStringLiteral("Symbol-Down.tiff"), QStringLiteral("Symbol-Normal.tiff")}));

    // Only a swapped on set is replaced, so turning the flag off again keeps the shared images.
    button->setStateIndependent(true);
    EXPECT_EQ(*button->symbolImages(true), off);
    button->setStateIndependent(false);
    EXPECT_EQ(*button->symbolImages(true), off);

    // Loaded while independent: the on set is the off set; a button loaded swapped swaps again.
    VXButton independent;
    // Here the flag is set before the load, so no swapped set is built in the first place.
    independent.setStateIndependent(true);
    independent.loadButtonInDirectory(buttonFolder(QStringLiteral("Symbols")));
    EXPECT_EQ(*independent.symbolImages(true), *independent.symbolImages(false));
    // The flag is off again on this button, so a new load builds the swapped set that switching
    // the flag back did not restore.
    button->loadButtonInDirectory(buttonFolder(QStringLiteral("Symbols")));
    EXPECT_EQ(onFiles(), (QStringList{QStringLiteral("Symbol-Down.tiff"), QStringLiteral("Symbol-Normal.tiff")}));
}

TEST_F(ButtonTest, PressDragOutAndBackDecidesTheActionAndHoverReportsFollow)
{
    platform::controls::TextField hintLine;
    // The controller gets a pointer to the local hint line, so it is removed for this window
    // before the test ends. The button is given its text alone and finds the controller through
    // the window.
    auto hints = VXHintController::addHintConrollerForWindow(&window, &hintLine);
    button->setHint(QStringLiteral("Opens a photo"));
    button->mouseEntered(mouseEventAt(5, 5));
    EXPECT_EQ(button->buttonState(), VXButton::hoverState);
    EXPECT_TRUE(button->hasPendingToolTip());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(hints->hints(), QStringList{QStringLiteral("Opens a photo")});
    button->mouseDown(mouseEventAt(5, 5));
    // Dragging out with the button held ends the down look at once, and the release out there
    // sends no action.
    button->mouseDragged(mouseEventAt(200, 5));
    EXPECT_EQ(button->buttonState(), VXButton::normalState);
    button->mouseUp(mouseEventAt(200, 5));
    EXPECT_EQ(button->buttonState(), VXButton::normalState);
    EXPECT_FALSE(recorder.calls.contains(QStringLiteral("press")));

    // A second press, this time dragged out and back in before the release, which must bring the
    // down look back and send the action.
    button->mouseDown(mouseEventAt(5, 5));
    button->mouseDragged(mouseEventAt(200, 5));
    button->mouseDragged(mouseEventAt(6, 6));
    EXPECT_EQ(button->buttonState(), VXButton::downState);
    button->mouseUp(mouseEventAt(6, 6));
    EXPECT_EQ(button->buttonState(), VXButton::hoverState);
    // Traced: entering reports hovered and the first drag out left. The second press reports
    // hovered again, its drag out left, the way back hovered, and the release inside sends press.
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("hovered"), QStringLiteral("left"), QStringLiteral("hovered"),
                                           QStringLiteral("left"), QStringLiteral("hovered"), QStringLiteral("press")}));
    // Leaving undoes all that entering set up: the pending tool tip, the pointing hand and the
    // line in the hint controller.
    button->mouseExited(mouseEventAt(200, 5));
    EXPECT_FALSE(button->hasPendingToolTip());
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("left"));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(hints->hints().isEmpty());
    // Deleted while hovered, the button gives the cursor back.
    button->mouseEntered(mouseEventAt(5, 5));
    // Deletion also takes the button out of the window's children, so the window does not delete
    // it a second time. The pointer is cleared because the fixture still holds it.
    delete button;
    button = nullptr;
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    VXHintController::removeControllerForWindow(&window);
}

TEST_F(ButtonTest, RealPressesThroughTheWindowSendTheActionOnlyForAReleaseInside)
{
    window.show();
    // Events sent through the window need it on screen, so the test stops if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(button->buttonState(), VXButton::downState);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("press")), 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 12));
    // (150, 100) is well outside the 80 by 24 button. The release there still goes to the button,
    // which must send nothing, so the count stays at 1.
    QTest::mouseMove(button, QPoint(150, 100));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("press")), 1);
}

TEST_F(ButtonTest, SwitchTogglesBeforeTheActionAndAClickInCodeHoldsTheDownStateForATenthOfASecond)
{
    ManualClock clock(10);
    // The clock is a local variable, so the current clock has to be cleared before this test
    // returns.
    Clock::setCurrent(&clock);
    button->setIsSwitchButton(true);
    EXPECT_TRUE(button->sendAction());
    EXPECT_EQ(button->buttonState(), VXButton::downState);
    // The two steps sit on both sides of a tenth of a second: after 0.05 the button is still down,
    // after 0.05 + 0.06 = 0.11 it is back to normal.
    clock.advance(0.05);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->buttonState(), VXButton::downState);
    clock.advance(0.06);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->buttonState(), VXButton::normalState);
    button->mouseDown(mouseEventAt(5, 5));
    button->mouseUp(mouseEventAt(5, 5));
    // Two actions were sent. The click in code turned the switch on before its action, and the
    // mouse click turned it off again before the second one.
    EXPECT_EQ(recorder.statesSeen, (QList<int>{VXButton::onState, VXButton::offState}));

    // The pointer entering while the click is shown keeps the button in hover.
    button->setButtonState(VXButton::normalState);
    button->sendAction();
    button->mouseEntered(mouseEventAt(5, 5));
    // 0.2 is past the end of the shown click. That end must not put the button back to normal
    // while the pointer is over it.
    clock.advance(0.2);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->buttonState(), VXButton::hoverState);
    Clock::setCurrent(nullptr);
}

TEST_F(ButtonTest, TheToolTipShowsAfterTheDelayAndTheDisabledOneWhileDisabled)
{
    ManualClock clock(50);
    Clock::setCurrent(&clock);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setToolTip(QStringLiteral("Opens a photo"));
    button->setDisabledToolTip(QStringLiteral("Nothing to open"));
    // The controller is shared by all views, so focusView() is what tells whose tip is showing.
    VXToolTipController &tips = VXToolTipController::sharedController();
    for (bool enabled : {true, false}) {
        button->setEnabled(enabled);
        // The second round enters a disabled button, which still has to show a tip, with its other
        // text.
        button->mouseEntered(mouseEventAt(5, 5));
        // The tip is due later than 0.6 and no later than 0.6 + 0.15 = 0.75 seconds after
        // entering.
        clock.advance(0.6);
        QCoreApplication::processEvents();
        EXPECT_FALSE(tips.isShowing());
        clock.advance(0.15);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tips.isShowing());
        EXPECT_EQ(tips.focusView(), button);
        EXPECT_TRUE(tips.toolTipLabel()->text().contains(enabled ? QStringLiteral("Opens") : QStringLiteral("Nothing")));
        // Leaving hides the tip without any time passing, which also lets the next round start
        // with none showing.
        button->mouseExited(mouseEventAt(500, 5));
        EXPECT_FALSE(tips.isShowing());
    }
    Clock::setCurrent(nullptr);
}

TEST_F(ButtonTest, DisabledButtonsDimTheirTitleUnlessTheFolderStylesTheDisabledState)
{
    button->setTitle(QStringLiteral("Title"));
    button->setSubTitle(QStringLiteral("Sub"));
    button->setTextColor(QColor(200, 0, 0, 255));
    button->setEnabled(false);
    EXPECT_EQ(button->buttonState(), VXButton::disabledState);
    // While the button is disabled, a request for another state is refused and the disabled look
    // stays.
    button->setButtonState(VXButton::hoverState);
    EXPECT_EQ(button->buttonState(), VXButton::disabledState);
    // The text colour is fully opaque, so dimming by half gives an alpha of 0.5.
    EXPECT_NEAR(button->stringWithFieldAttributes().attributesAt(0).foregroundColor->alphaF(), 0.5, 0.01);

    VXButton styled;
    // The folder carries settings beside its images: loading it alone makes this a switch button,
    // aligned right, with a third padding of 7.
    styled.loadButtonInDirectory(buttonFolder(QStringLiteral("DisabledStyle")));
    EXPECT_TRUE(styled.isSwitchButton());
    EXPECT_EQ(styled.alignment(), Qt::AlignRight);
    EXPECT_EQ(styled.padding()[2], 7);
    styled.setSubTitle(QStringLiteral("Sub"));
    styled.setEnabled(false);
    EXPECT_TRUE(styled.hasDisabledDescription());
    // With a disabled style in the folder the title is not simply dimmed: it turns blue, with an
    // alpha of 0.8 instead of 0.5.
    const QColor title = *styled.stringWithFieldAttributes().attributesAt(0).foregroundColor;
    EXPECT_EQ(title.blue(), 255);
    EXPECT_NEAR(title.alphaF(), 0.8, 0.01);
    EXPECT_NEAR(styled.subTitleWithFieldAttributes().attributesAt(0).foregroundColor->alphaF(), 0.4, 0.01);
    EXPECT_EQ(styled.padding()[2], 0) << "a missing padding is 0";
    // On and down: the ".on" style wins; centred.
    styled.setEnabled(true);
    styled.setState(VXButton::onState);
    styled.setButtonState(VXButton::downState);
    // The button was aligned right after loading, so the centring shows that the combined state
    // changed the style in use.
    EXPECT_EQ(styled.alignment(), Qt::AlignHCenter);
}

TEST_F(ButtonTest, RemoteControlledButtonsHaveNoTrackingAndReactToForwardedEvents)
{
    // The tracking area is brought up to date while events are processed, so the test lets them
    // run before it looks, here and after the flag changes.
    QCoreApplication::processEvents();
    EXPECT_TRUE(button->hasTrackingArea());
    EXPECT_TRUE(button->allowsExpansionToolTips());
    button->setIsRemoteControlled(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->hasTrackingArea());
    EXPECT_FALSE(button->allowsExpansionToolTips());
    // The handlers are called directly, as the forwarding owner does. Without tracking of its own,
    // the button must still go through hover, press and action.
    button->mouseEntered(mouseEventAt(5, 5));
    button->mouseDown(mouseEventAt(5, 5));
    button->mouseUp(mouseEventAt(5, 5));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("press")), 1);

    // With tracking off, a button enabled again keeps its disabled look until its next event.
    button->mouseExited(mouseEventAt(500, 5));
    button->setEnabled(false);
    button->setEnabled(true);
    EXPECT_EQ(button->buttonState(), VXButton::disabledState);
    button->mouseEntered(mouseEventAt(5, 5));
    EXPECT_EQ(button->buttonState(), VXButton::hoverState);
}

TEST(DragButton, DistancesAreWholePointsThatAddUpAndTheReleaseMovesNothing)
{
    VXDragButton handle;
    // A new handle names itself and has its symbol images without any call from outside.
    EXPECT_EQ(handle.name(), QStringLiteral("Grab"));
    EXPECT_TRUE(handle.symbolImages(false));
    Recorder recorder;
    handle.setTarget(&recorder);
    handle.setAction(QStringLiteral("press:"));
    handle.mouseDown(mouseEventAt(10, 10));
    // The pointer moves 3.4 twice. The first move is reported as 3; the total of 6.8 then counts
    // as 7, so the second move is 7 - 3 = 4. Rounding each move by itself would give 3 and 3 and
    // lose a point.
    handle.mouseDragged(mouseEventAt(13.4, 10));
    handle.mouseDragged(mouseEventAt(16.8, 10));
    handle.mouseUp(mouseEventAt(16.8, 10));
    // The states are 0 for the press, 1 for a move and 2 for the release. The release keeps the
    // full distance of 7 and has a last distance of 0, so a target that adds up the last distances
    // ends where the drag did.
    EXPECT_EQ(recorder.dragStates, (QList<int>{0, 1, 1, 2}));
    EXPECT_EQ(recorder.lastDistances, (QList<QSizeF>{QSizeF(0, 0), QSizeF(3, 0), QSizeF(4, 0), QSizeF(0, 0)}));
    EXPECT_EQ(recorder.fullDistances, (QList<QSizeF>{QSizeF(0, 0), QSizeF(3, 0), QSizeF(7, 0), QSizeF(7, 0)}));
    EXPECT_EQ(handle.buttonState(), VXButton::normalState) << "the handle never shows its press images";
}

// The window system sends moves with the button held to the widget that took the press: moves
// that reach the handle without a press of its own (the press went elsewhere) start no drag.
TEST(DragButton, OnlyADragThatBeganWithItsOwnPressIsReported)
{
    QWidget window;
    window.resize(100, 100);
    auto *handle = new VXDragButton(&window);
    handle->setFrame(QRectF(10, 10, 20, 20));
    Recorder recorder;
    handle->setTarget(&recorder);
    handle->setAction(QStringLiteral("press:"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Sends a move with the left button held straight to the handle. As usual for Qt moves, the
    // held button is in the buttons mask and no button is named as the cause. The global position
    // matches the local one.
    const auto moveHeld = [handle](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
    };
    // Two moves and a release without a press: not even the release may reach the target.
    moveHeld({8, 5});
    moveHeld({8, 0});
    QTest::mouseRelease(handle, Qt::LeftButton, {}, {8, 0});
    EXPECT_TRUE(recorder.dragStates.isEmpty());

    QTest::mousePress(handle, Qt::LeftButton, {}, {10, 10});
    moveHeld({10, 4});
    QTest::mouseRelease(handle, Qt::LeftButton, {}, {10, 4});
    EXPECT_EQ(recorder.dragStates, (QList<int>{0, 1, 2}));
    // Entry 1 is the move. The pointer went from y = 10 to y = 4, upwards on the screen, and that
    // counts as +6, although Qt's y grows downwards.
    EXPECT_EQ(recorder.fullDistances.value(1), QSizeF(0, 6));
}

class PopupButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        popup.setTarget(&recorder);
        // The popup button is the menu's parent and so owns it. The items are chosen to differ:
        // "Own" has an action, the two around it have none.
        menu = new Menu(QString(), &popup);
        first = menu->addAction(QStringLiteral("First"));
        ownItem = menu->addItem(QStringLiteral("Own"), QStringLiteral("own:"));
        menu->setTarget(&recorder);
        third = menu->addAction(QStringLiteral("Third"));
        // The menu is handed over once it is filled. An item without an action, such as the first,
        // is given "itemSelected:" here, while "Own" keeps its action.
        popup.setPopupMenu(menu);
    }
    VXPopupButton popup;
    Recorder recorder;
    Menu *menu = nullptr;
    QAction *first = nullptr;
    QAction *ownItem = nullptr;
    QAction *third = nullptr;
};

TEST_F(PopupButtonTest, ItemsWithoutActionsChooseThroughTheButtonAndOthersKeepTheirOwn)
{
    popup.setAction(QStringLiteral("pickItem:"));
    EXPECT_EQ(popup.hoverAction(), QStringLiteral("pickItemhover:"));
    // The third item reaches the recorder by way of the popup button, which sends its own action,
    // while "Own" goes straight to the menu's target.
    third->trigger();
    ownItem->trigger();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("pick"), QStringLiteral("own")}));
    EXPECT_EQ(Menu::actionName(first), QStringLiteral("itemSelected:"));
    EXPECT_EQ(Menu::actionName(ownItem), QStringLiteral("own:"));

    // An item put in after the menu was handed over must be wired to the button in the same way.
    QAction *inserted = popup.inserItemWithTitle(QStringLiteral("Inserted"), 1);
    EXPECT_EQ(menu->actions().indexOf(inserted), 1);
    inserted->trigger();
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("pick"));
}

TEST_F(PopupButtonTest, SelectionTitleAndHighlightFollowTheMenu)
{
    EXPECT_EQ(popup.selectedItem(), first);
    // Before anything is chosen the index is -1, although the selected item and the title already
    // give the first item.
    EXPECT_EQ(popup.selectedIndex(), -1);
    EXPECT_EQ(popup.title(), QStringLiteral("First"));

    // Without an action nothing is sent while highlighting.
    popup.menuWillHighlightItem(third);
    EXPECT_TRUE(recorder.calls.isEmpty());
    popup.setAction(QStringLiteral("pickItem:"));
    popup.menuWillHighlightItem(third);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("hover")});
    // Closing with an item highlighted (a key press) selects it.
    popup.menuDidClose();
    // The items count from 0: First, Own, Third.
    EXPECT_EQ(popup.selectedIndex(), 2);
    EXPECT_EQ(popup.title(), QStringLiteral("Third"));
    // Closing with the pointer outside every item keeps the selection.
    popup.menuWillHighlightItem(nullptr);
    popup.menuDidClose();
    EXPECT_EQ(popup.selectedItem(), third);

    // With the title kept, the selection still moves to the first item and the title stays behind.
    popup.setKeepTitle(true);
    popup.setSelectedItem(first);
    EXPECT_EQ(popup.title(), QStringLiteral("Third"));
    EXPECT_EQ(popup.selectedIndex(), 0);

    // A target without the hover action hears nothing.
    QObject silent;
    popup.setTarget(&silent);
    popup.menuWillHighlightItem(first);
    EXPECT_EQ(recorder.calls.size(), 2);
}

TEST_F(PopupButtonTest, PressingOpensTheMenuAndAKeyChoosesTheHighlightedItem)
{
    QWidget window;
    // The popup is a member of the fixture and the window a local. The parent is taken away again
    // at the end, or the window would delete an object it does not own.
    popup.setParent(&window);
    popup.setFrame(QRectF(10, 10, 100, 24));
    popup.setAction(QStringLiteral("pickItem:"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The keys are queued before the click, because the menu opens inside it and the call may not
    // return while the menu is up. With the menu as context, the timer does nothing once the menu
    // is gone.
    QTimer::singleShot(50, menu, [this] {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(20, 12));
    // Either name will do: "pick" comes from an item without an action of its own and "own" from
    // the middle one.
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("pick")) || recorder.calls.contains(QStringLiteral("own")));
    EXPECT_NE(popup.selectedIndex(), -1);
    // The release may go to the menu and not the button, so the button must not be left looking
    // pressed.
    EXPECT_NE(popup.buttonState(), VXButton::downState);
    popup.setParent(nullptr);
}

}  // namespace

#include "ButtonsTest.moc"
