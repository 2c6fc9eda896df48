// Holders driven the way a person drives them: presses, drags, releases, keys, modifier changes
// and trackpad gestures sent to a canvas in a shown window.
#include "CanvasFixtures.h"
#include "HolderControlPoint.h"

#include "application/scene/LMHelperLayer.h"
#include "application/holders/LMHolderEditingDelegate.h"
#include "application/scene/LMDropView.h"
#include "application/package/LMImageLocator.h"
#include "application/editing/LMModifierKeys.h"
#include "application/holders/LMTextholderView.h"

#include "library/views/VX3DLayer.h"
#include "library/controls/VXButton.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXWindowDrawer.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/panels/VXSingleButtonPanel.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include "tests/support/TestData.h"
#include "tests/support/VisibleClick.h"

#include <QApplication>
#include <QCursor>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <cmath>
#include <numbers>

using canvastest::CanvasTest;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

namespace {

// Snaps any point within 0.01 of the vertical line at `lineX`; records guides and duplicates.
class LineSnapping : public LMHolderEditingDelegate {
public:
    LMSnapTarget closestSnap(std::span<const QPointF> points) override
    {
        LMSnapTarget snap;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (std::abs(points[i].x() - lineX) < 0.01 && snap.horizontalIndex == LMSnapTarget::none) {
                snap.horizontalIndex = i;
                snap.target = {lineX, points[i].y()};
            }
        }
        return snap;
    }
    void showSnaps(std::span<const QPointF>) override { ++shown; }
    void doneSnapping() override { ++done; }
    void duplicateAt(LMPlaceholderView *, QPointF position) override { duplicates.push_back(position); }
    void copyPlaceholder(LMPlaceholderView *) override { ++copies; }

    double lineX = 0.3;
    int shown = 0;
    int done = 0;
    int copies = 0;
    std::vector<QPointF> duplicates;
};

// A control inside the holder's container that notes the hover events it is given.
class HoverRecorder : public VXRotationView {
public:
    explicit HoverRecorder(QWidget *parent) : VXRotationView(parent) { setIsRemoteControlled(true); }
    QWidget *hitTest(const QPointF &) override { return this; }
    std::vector<std::pair<platform::appkit::Event::Type, QPointF>> seen;

    void mouseEntered(const platform::appkit::Event &event) override { seen.push_back({event.type, event.locationInView}); }
    void mouseExited(const platform::appkit::Event &event) override { seen.push_back({event.type, event.locationInView}); }
};

class PlaceholderInteractionTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        platform::foundation::UserDefaults::standard().setBool(false, LMPlaceholderView::fullEditingDefaultsKey);
        theme.setIsProtected(false);
        holder = addHolder({0.5, 0.5}, {0.2, 0.25});
        showPicture(holder, solid(QSize(200, 200)));
        holder->setEditingDelegate(&snapping);
        // Focus follows clicks only in the active window.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        observer = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("IVChanged"), &theme, [this](const Notification &note) { posted.push_back(note.userInfo()); });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(observer);
        CanvasTest::TearDown();
    }
    static QImage solid(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }
    // The canvas pixel of a holder position (y up in fractions, down in pixels).
    static QPoint at(QPointF position) { return QPointF(1000 * position.x(), 800 * (1 - position.y())).toPoint(); }
    // A point of a control in the holder's container, as the canvas shows it.
    QPoint onControl(QWidget *control, QPointF local) const { return applicationtest::controlPointOnCanvas(holder, control, local); }
    // Each press is a click of its own: past the double-click interval on the test's clock.
    void press(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        clock.advance(0.6);
        pressAgain(point, modifiers);
    }
    // A press within the double-click interval of the last one.
    void pressAgain(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_TRUE(pressVisible(canvas, point, modifiers));
        pump();
    }
    void drag(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent move(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(canvas, &move);
        pump();
    }
    void release(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, point);
        pump();
    }
    // A move with no button goes to the view under the pointer, as the platform sends it.
    void hover(QPoint point)
    {
        QWidget *under = canvas->childAt(point);
        QWidget *receiver = under ? under : canvas;
        const QPointF local = receiver->mapFrom(canvas, QPointF(point));
        QMouseEvent move(QEvent::MouseMove, local, canvas->mapToGlobal(QPointF(point)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(receiver, &move);
        pump();
    }
    void gesture(Qt::NativeGestureType type, double value, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF centre = QPointF(holder->width() / 2.0, holder->height() / 2.0);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, centre, centre,
                                  holder->mapToGlobal(centre), value, {}, 1);
        event.setModifiers(modifiers);
        QApplication::sendEvent(holder, &event);
    }
    void activate()
    {
        holder->setIsActive(true);
        holder->setControlsLayer(canvas->controlsLayer());
        holder->updateLayout();
        pump();
    }

    LMPlaceholderView *holder = nullptr;
    LineSnapping snapping;
    std::vector<QVariantMap> posted;
    platform::foundation::ObserverToken observer{};
};

TEST_F(PlaceholderInteractionTest, ActivationLoadsTheHandlesAndTellsTheThemeOnce)
{
    activate();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].value(QStringLiteral("IVObject")).value<QObject *>(), holder);
    ASSERT_NE(holder->containerView(), nullptr);
    EXPECT_EQ(holder->containerView()->parentWidget(), holder);
    EXPECT_EQ(holder->forwardSuperview(), holder->containerView());
    EXPECT_EQ(holder->resizeView()->allowedSides(), unsigned(VXResizeView::AllSides));
    holder->setIsActive(true);
    EXPECT_EQ(posted.size(), 1u);

    // Proportional holders offer the left and right handles only.
    holder->setProportional(true);
    EXPECT_EQ(holder->resizeView()->allowedSides(), unsigned(VXResizeView::Left | VXResizeView::Right));

    // Ctrl, Alt and Meta together hide the controls; letting one go shows them again.
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    QTest::keyPress(holder, Qt::Key_Meta, all);
    EXPECT_EQ(holder->containerView()->layer().opacity(), 0.0);
    QTest::keyRelease(holder, Qt::Key_Alt, all);
    EXPECT_EQ(holder->containerView()->layer().opacity(), 1.0);

    // Taken off the canvas, an active holder stops being active and says so without a holder.
    holder->setParent(nullptr);
    EXPECT_FALSE(holder->isActive());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_TRUE(posted[1].isEmpty());
    delete holder;
}

TEST_F(PlaceholderInteractionTest, DraggingMovesTheHolderInOneUndoStepAndSnapsUnlessCtrlIsHeld)
{
    const QPointF start = holder->position();
    // Ctrl: free, without guides.
    press(at(start), Qt::ControlModifier);
    drag(at(start) + QPoint(100, -40), Qt::ControlModifier);
    release(at(start) + QPoint(100, -40), Qt::ControlModifier);
    EXPECT_NEAR(holder->position().x(), 0.6, 1e-9);
    EXPECT_NEAR(holder->position().y(), 0.55, 1e-9);
    EXPECT_EQ(snapping.shown, 0);
    EXPECT_GT(snapping.done, 0);
    undo.undo();
    EXPECT_EQ(holder->position(), start);
    // Redo moves it there again, and Undo back once more.
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_NEAR(holder->position().x(), 0.6, 1e-9);
    EXPECT_NEAR(holder->position().y(), 0.55, 1e-9);
    undo.undo();
    EXPECT_EQ(holder->position(), start);

    // Without Ctrl the left corners come to lie exactly on the line they came near.
    const double leftNow = holder->snapPoints()[1].x();
    const int towards = int(std::round((0.3 - leftNow) * 1000)) + 4;
    press(at(start));
    drag(at(start) + QPoint(towards / 2, 0));
    drag(at(start) + QPoint(towards, 0));
    release(at(start) + QPoint(towards, 0));
    EXPECT_NEAR(holder->snapPoints()[1].x(), 0.3, 1e-9);
    EXPECT_GT(snapping.shown, 0);
    EXPECT_TRUE(snapping.duplicates.empty());
}

TEST_F(PlaceholderInteractionTest, AltAtTheReleaseLeavesADuplicateAtTheStart)
{
    snapping.lineX = -5;
    const QPointF start = holder->position();
    press(at(start), Qt::AltModifier);
    ASSERT_NE(holder->copyLayer(), nullptr);
    EXPECT_FALSE(holder->copyLayer()->isHidden());
    drag(at(start) + QPoint(150, 0), Qt::AltModifier);
    release(at(start) + QPoint(150, 0), Qt::AltModifier);
    ASSERT_EQ(snapping.duplicates.size(), 1u);
    EXPECT_EQ(snapping.duplicates[0], start);
    EXPECT_EQ(holder->copyLayer(), nullptr);

    // Alt pressed during the drag and let go before the release: the copy shows, goes, and stays none.
    const QPointF second = holder->position();
    press(at(second));
    drag(at(second) + QPoint(50, 0));
    QTest::keyPress(holder, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(holder->copyLayer()->isHidden());
    QTest::keyRelease(holder, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(holder->copyLayer()->isHidden());
    release(at(second) + QPoint(50, 0));
    EXPECT_EQ(snapping.duplicates.size(), 1u);
}

TEST_F(PlaceholderInteractionTest, AfterAPressOrADragTheSceneHoldsTheLayersItHeldBefore)
{
    snapping.lineX = -5;
    struct Case {
        const char *name;
        QPoint moved;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"a click", {0, 0}, {}},
        {"a drag", {120, 30}, {}},
        {"a drag leaving a copy", {-90, 0}, Qt::AltModifier},
        {"a drag with snapping off", {40, -60}, Qt::ControlModifier},
    };
    const std::vector<std::shared_ptr<platform::animation::Layer>> scene = canvas->layer3D()->sublayers();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint start = at(holder->position());
        press(start, c.modifiers);
        drag(start + c.moved / 2, c.modifiers);
        drag(start + c.moved, c.modifiers);
        release(start + c.moved, c.modifiers);
        EXPECT_EQ(holder->copyLayer(), nullptr);
        EXPECT_EQ(canvas->layer3D()->sublayers(), scene);
    }
}

TEST_F(PlaceholderInteractionTest, AProtectedHolderShowsTheLockAndStaysPut)
{
    theme.setIsProtected(true);
    holder->setIsProtected(true);
    const QPointF start = holder->position();
    press(at(start));
    drag(at(start) + QPoint(120, 30));
    release(at(start) + QPoint(120, 30));
    EXPECT_EQ(holder->position(), start);
    EXPECT_TRUE(holder->showsLock());
    EXPECT_FALSE(holder->isActive());

    // A pinch changes nothing either.
    gesture(Qt::ZoomNativeGesture, 0.5);
    EXPECT_EQ(holder->size(), QSizeF(0.2, 0.25));

    // Three seconds, unless the pointer rests on the panel (30 s) or has left it (0.3 s).
    pump(2.9);
    EXPECT_TRUE(holder->showsLock());
    pump(0.2);
    EXPECT_FALSE(holder->showsLock());
    press(at(start));
    release(at(start));
    holder->panelChangedHovered(nullptr, true);
    pump(29.5);
    EXPECT_TRUE(holder->showsLock());
    holder->panelChangedHovered(nullptr, false);
    pump(0.2);
    EXPECT_TRUE(holder->showsLock());
    pump(0.2);
    EXPECT_FALSE(holder->showsLock());

    // "Unlock" unprotects and activates.
    press(at(start));
    release(at(start));
    holder->panelWasClicked(nullptr);
    EXPECT_FALSE(holder->showsLock());
    EXPECT_FALSE(holder->isProtected());
    EXPECT_TRUE(holder->isActive());
}

TEST_F(PlaceholderInteractionTest, InContentEditingAPressInsideTheRingMovesThePicture)
{
    activate();
    holder->setContentEditing(true);
    pump();
    const QPointF start = holder->position();
    const QPointF image = holder->imagePosition();
    // Inside the picture's ring, below the editing button in its middle.
    const QPoint inside = at(start) + QPoint(0, 20);
    press(inside, Qt::ControlModifier);
    drag(inside + QPoint(20, 0), Qt::ControlModifier);
    release(inside + QPoint(20, 0), Qt::ControlModifier);
    EXPECT_EQ(holder->position(), start);
    EXPECT_NEAR(holder->imagePosition().x(), image.x() + 20 / holder->imageArea().width(), 1e-9);

    // In a corner, outside the holder's ring that runs just inside its edges, the holder moves.
    const int corner = int((holder->holderRotationView()->radius() + 6) / std::sqrt(2.0));
    const QPoint edge = at(start) + QPoint(corner, corner);
    press(edge, Qt::ControlModifier);
    drag(edge + QPoint(10, 0), Qt::ControlModifier);
    release(edge + QPoint(10, 0), Qt::ControlModifier);
    EXPECT_NEAR(holder->position().x(), start.x() + 0.01, 1e-9);
    EXPECT_TRUE(holder->isActive());
}

TEST_F(PlaceholderInteractionTest, TheHoldersRingTurnsInStepsAndReportsAreSinceThePress)
{
    activate();
    VXRotationView *ring = holder->holderRotationView();
    ASSERT_NE(ring, nullptr);
    struct Case {
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    for (const Case &c : {Case{{}, 40}, Case{Qt::ShiftModifier, 45}, Case{Qt::ControlModifier, 42}}) {
        holder->setRotationZ(30);
        holder->updateLayout();
        pump();
        // Along the ring's band, 12 degrees counter-clockwise.
        const double radius = ring->radius() - 4;
        const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
        const auto onRing = [&](double degrees) {
            const double r = degrees / 180 * std::numbers::pi;
            return onControl(ring, centre + QPointF(radius * std::cos(r), -radius * std::sin(r)));
        };
        // Clear of the rescale arrows at 0 and 90 degrees; in steps, the holder turning under
        // the pointer, whose places on screen are those of the ring at the press.
        std::vector<QPoint> path;
        for (const double step : {30, 33, 36, 39, 42})
            path.push_back(onRing(step));
        hover(path.front());
        press(path.front(), c.modifiers);
        for (const QPoint &point : path)
            drag(point, c.modifiers);
        release(path.back(), c.modifiers);
        // Free turns follow the pointer, whose place on screen is whole pixels.
        const double tolerance = LMModifierKeys::snapsOff(c.modifiers) ? 1.0 : 1e-6;
        EXPECT_NEAR(holder->rotationZ(), c.expected, tolerance) << int(c.modifiers);
    }

    // Reports of 10, 20 and 30 degrees are each since the press: the drag ends at +30.
    holder->setRotationZ(30);
    holder->rotationViewDidRotateTo(ring, 10, true);
    holder->rotationViewDidRotateTo(ring, 20, true);
    holder->rotationViewDidRotateTo(ring, 30, false);
    EXPECT_DOUBLE_EQ(holder->rotationZ(), 60);
}

TEST_F(PlaceholderInteractionTest, DraggingTheRightSideWidensTheHolderAndKeepsTheLeftSide)
{
    snapping.lineX = -5;
    activate();
    VXResizeView *frame = holder->resizeView();
    ASSERT_NE(frame, nullptr);
    // The handles are drawn by a helper layer that keeps itself in the canvas's controls layer.
    auto *controls = dynamic_cast<LMHelperLayer *>(holder->containerView()->layerPointer().get());
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->superlayer(), canvas->controlsLayer().get());
    EXPECT_EQ(frame->layer().superlayer(), controls);
    const QSizeF before = holder->size();
    const QPointF centre = holder->position();
    const QPoint side = onControl(frame, QPointF(frame->width() - 3, frame->height() / 2.0));
    hover(side);
    press(side);
    drag(side + QPoint(50, 0));
    drag(side + QPoint(100, 0));
    release(side + QPoint(100, 0));
    EXPECT_NEAR(holder->size().width(), before.width() + 0.1, 1e-6);
    EXPECT_NEAR(holder->size().height(), before.height(), 1e-9);
    EXPECT_NEAR(holder->position().x(), centre.x() + 0.05, 1e-6);
    undo.undo();
    EXPECT_EQ(holder->size(), before);
    EXPECT_EQ(holder->position(), centre);

    // With Ctrl the width stops at the canvas's.
    holder->resizeViewDidResize(frame, VXResizeView::Right, {5000, 0}, VXResizeViewDelegate::Phase::Dragged);
    EXPECT_DOUBLE_EQ(holder->size().width(), 1.0);
}

TEST_F(PlaceholderInteractionTest, KeysNudgeTheHolderOrInContentEditingThePicture)
{
    activate();
    holder->setFocus();
    const QPointF start = holder->position();
    QTest::keyClick(holder, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(holder->position().y(), start.y() + 10.0 / 800, 1e-12);
    QTest::keyClick(holder, Qt::Key_Left, Qt::AltModifier);
    EXPECT_NEAR(holder->position().x(), start.x() - 0.1 / 1000, 1e-12);

    // Return edits the content, where the same keys move the picture; Escape ends that first.
    QTest::keyClick(holder, Qt::Key_Return);
    EXPECT_TRUE(holder->contentEditing());
    const QPointF image = holder->imagePosition();
    QTest::keyClick(holder, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(holder->imagePosition().y(), image.y() + 10 / holder->imageArea().height(), 1e-12);
    QTest::keyClick(holder, Qt::Key_Escape);
    EXPECT_FALSE(holder->contentEditing());
    EXPECT_TRUE(holder->isActive());
    QTest::keyClick(holder, Qt::Key_Escape);
    EXPECT_FALSE(holder->isActive());
}

TEST_F(PlaceholderInteractionTest, ARotateGestureTurnsInStepsAsOneUndoStep)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    for (const Case &c : {Case{{}, 5}, Case{Qt::ShiftModifier, 0}, Case{Qt::ControlModifier, 7}}) {
        holder->setUndoEnabled(false);
        holder->setRotationZ(0);
        holder->setUndoEnabled(true);
        gesture(Qt::BeginNativeGesture, 0);
        gesture(Qt::RotateNativeGesture, 3, c.modifiers);
        gesture(Qt::RotateNativeGesture, 4, c.modifiers);
        gesture(Qt::EndNativeGesture, 0);
        EXPECT_DOUBLE_EQ(holder->rotationZ(), c.expected) << int(c.modifiers);
    }
    // The last gesture, turning to 7, comes back in one step.
    undo.undo();
    EXPECT_DOUBLE_EQ(holder->rotationZ(), 0);
}

TEST_F(PlaceholderInteractionTest, TheFirstClickAfterTakingTheFocusKeepsTheHolderActive)
{
    activate();
    ASSERT_FALSE(holder->hasFocus());
    // Inside the holder's ring, clear of the editing button in its middle.
    const QPoint centre = at(holder->position()) + QPoint(0, 30);
    press(centre);
    release(centre);
    EXPECT_TRUE(holder->isActive());
    press(centre);
    release(centre);
    EXPECT_FALSE(holder->isActive());
}

TEST_F(PlaceholderInteractionTest, MovingBetweenControlsSendsAnExitThenAnEntryAtConvertedPlaces)
{
    holder->setRotationY(25);
    holder->updateLayout();
    activate();
    auto *container = holder->containerView();
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->hide();
    auto *left = new HoverRecorder(container);
    auto *right = new HoverRecorder(container);
    left->setGeometry(0, 0, container->width() / 2, container->height());
    right->setGeometry(container->width() / 2, 0, container->width() - container->width() / 2, container->height());
    left->show();
    right->show();
    pump();

    hover(onControl(left, {20, 30}));
    ASSERT_EQ(left->seen.size(), 1u);
    EXPECT_EQ(left->seen[0].first, platform::appkit::Event::Type::MouseEntered);
    hover(onControl(right, {10, 40}));
    ASSERT_EQ(left->seen.size(), 2u);
    EXPECT_EQ(left->seen[1].first, platform::appkit::Event::Type::MouseExited);
    ASSERT_EQ(right->seen.size(), 1u);
    EXPECT_EQ(right->seen[0].first, platform::appkit::Event::Type::MouseEntered);
    // The location is the control's own, found through the holder's turn.
    EXPECT_NEAR(right->seen[0].second.x(), 10, 1.0);
    EXPECT_NEAR(right->seen[0].second.y(), 40, 1.0);
    EXPECT_EQ(holder->lastHitView(), right);

    // An event the holder made itself is never made again.
    platform::appkit::Event made;
    made.type = platform::appkit::Event::Type::MouseMoved;
    made.trackingName = LMPlaceholderView::forwardedMark;
    holder->forwardMouseEvent(made, left, platform::appkit::Event::Type::MouseEntered);
    EXPECT_EQ(left->seen.size(), 2u);
}

TEST_F(PlaceholderInteractionTest, TheHoverFollowsThePointerInAndOutOfTheHolder)
{
    const QPoint centre = at(holder->position());
    hover(centre);
    EXPECT_TRUE(holder->mouseInside());
    // Leaving the holder's view ends the hover, as the platform reports it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(holder, &leave);
    EXPECT_FALSE(holder->mouseInside());

    // Covering the bounds anew tells the hover where the pointer is now.
    QCursor::setPos(canvas->mapToGlobal(centre));
    holder->updateTrackingAreas();
    EXPECT_TRUE(holder->mouseInside());
    QCursor::setPos(canvas->mapToGlobal(QPoint(5, 5)));
    holder->updateTrackingAreas();
    EXPECT_FALSE(holder->mouseInside());
}

TEST_F(PlaceholderInteractionTest, ADoubleClickAsksForANewPictureWhereItsKindComesFrom)
{
    const QPoint point = at(holder->position()) + QPoint(60, 70);
    const auto doubleClick = [&] {
        press(point);
        release(point);
        pressAgain(point);
        release(point);
    };
    const auto openPanels = [&] { return window->findChildren<platform::appkit::OpenSavePanel *>().size(); };

    // The person's own photo: the open panel.
    doubleClick();
    EXPECT_TRUE(holder->isActive());
    ASSERT_EQ(openPanels(), 1);
    window->findChild<platform::appkit::OpenSavePanel *>()->reject();
    pump();
    EXPECT_EQ(openPanels(), 0);

    // The application's backgrounds and objects: the catalogue on their category.
    struct Case {
        int location;
        int category;
    };
    for (const Case c : {Case{LMImageLocator::background, 0}, Case{LMImageLocator::object, 1}}) {
        holder->setIsActive(false);
        holder->imageCatalogDidClose();
        holder->setUndoEnabled(false);
        holder->setImageLocation(c.location);
        holder->setUndoEnabled(true);
        doubleClick();
        EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), holder) << c.location;
        EXPECT_EQ(LMBasicImageholderView::imageCatalogShownCategory(), c.category) << c.location;
        EXPECT_EQ(openPanels(), 0);
    }
    // Letting the holder go closes its catalogue.
    holder->setIsActive(false);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);

    // A holder whose picture cannot be replaced only takes the clicks.
    holder->setForbidImageReplacement(true);
    holder->setImageLocation(LMImageLocator::outside);
    doubleClick();
    EXPECT_EQ(openPanels(), 0);
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);
}

TEST_F(PlaceholderInteractionTest, TheCatalogueSlidesOutOnADoubleClickAndItsChoiceFillsTheHolderUndoably)
{
    holder->setUndoEnabled(false);
    holder->loadImage(nullptr, testsupport::testDataPath(QStringLiteral("turned8.jpg")));
    holder->setImageLocation(LMImageLocator::object);
    holder->setUndoEnabled(true);
    undo.removeAllActions();
    ASSERT_EQ(holder->displayName(), QStringLiteral("turned8"));
    const VXCachedImage::Pointer before = holder->image();
    const QString beforeTitle = holder->displayName();
    const QPoint point = at(holder->position()) + QPoint(60, 70);
    press(point);
    release(point);
    pressAgain(point);
    release(point);

    VXImageCatalog &catalog = VXImageCatalog::sharedImageCatalog();
    pump(2);
    ASSERT_EQ(catalog.delegate(), LMBasicImageholderView::imageCatalogDelegate());
    EXPECT_EQ(catalog.delegate(), holder);
    EXPECT_EQ(catalog.activeCategory(), LMBasicImageholderView::imageCatalogShownCategory());
    EXPECT_EQ(catalog.activeCategory(), 1);
    EXPECT_EQ(catalog.focusView(), window.get());
    EXPECT_TRUE(catalog.windowDrawer()->isOpen());

    const QString chosen = testsupport::testDataPath(QStringLiteral("turned6.jpg"));
    catalog.gridViewExecuteItemWithContext(catalog.gridViewController(), chosen);
    pump(2);
    EXPECT_NE(holder->image(), before);
    EXPECT_EQ(holder->displayName(), QStringLiteral("turned6"));
    EXPECT_FALSE(catalog.windowDrawer()->isOpen());
    EXPECT_EQ(LMBasicImageholderView::imageCatalogDelegate(), nullptr);
    EXPECT_TRUE(holder->isActive());
    undo.undo();
    EXPECT_EQ(holder->image(), before);
    EXPECT_EQ(holder->displayName(), beforeTitle);

    // Asked again, the holder's own toggle slides the drawer shut.
    EXPECT_TRUE(holder->showImageCatalog());
    pump(2);
    EXPECT_TRUE(catalog.windowDrawer()->isOpen());
    EXPECT_FALSE(holder->showImageCatalog());
    pump(2);
    EXPECT_FALSE(catalog.windowDrawer()->isOpen());
    EXPECT_EQ(catalog.delegate(), nullptr);
}

TEST_F(PlaceholderInteractionTest, TheDropBadgeTurnsWithTheHolderAndItsButtonTakesTheClick)
{
    holder->setRotationZ(20);
    holder->updateLayout();
    pump();
    LMDropView *badge = LMDropView::sharedDropView();
    holder->showDropZone(true);
    holder->showDropZone(true);
    EXPECT_EQ(badge->parentWidget(), holder);
    EXPECT_EQ(holder->forwardSuperview(), badge);
    EXPECT_TRUE(badge->isRemoteControlled());
    EXPECT_EQ(badge->layer().superlayer(), holder->imageLayer().get());

    // The button's middle, found through the holder's turn.
    VXButton *button = badge->button();
    const QPointF inBadge = QRectF(button->geometry()).center();
    const QPoint onButton = badge->layer().convertPointTo(inBadge, holder->imageLayer()->superlayer()).toPoint();
    hover(onButton);
    EXPECT_EQ(holder->hittedControl(), button);
    press(onButton);
    release(onButton);
    EXPECT_FALSE(holder->showsDropZone());
    EXPECT_TRUE(holder->isActive());
    auto *panel = window->findChild<platform::appkit::OpenSavePanel *>();
    ASSERT_NE(panel, nullptr);
    panel->reject();
    pump();
    EXPECT_EQ(badge->parentWidget(), nullptr);
    EXPECT_EQ(badge->layer().superlayer(), nullptr);
    EXPECT_FALSE(badge->isRemoteControlled());
    EXPECT_EQ(holder->forwardSuperview(), holder->containerView());

    // A press beside the button takes the badge away.
    holder->setIsActive(false);
    holder->showDropZone(true);
    hover(at(holder->position()) + QPoint(60, 70));
    press(at(holder->position()) + QPoint(60, 70));
    release(at(holder->position()) + QPoint(60, 70));
    EXPECT_FALSE(holder->showsDropZone());
}

TEST_F(PlaceholderInteractionTest, TheActiveCanvasShowsItsPicturesRingAndTheRingTurnsThePicture)
{
    platform::foundation::LogCapture log;
    canvas->setIsActive(true);
    EXPECT_FALSE(log.contains(QStringLiteral("nil containerView")));
    VXRotationView *ring = canvas->imageRotationView();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->frame().center(), QPointF(500, 400));
    EXPECT_FALSE(canvas->editingContainer()->layer().isHidden());

    const double radius = ring->radius() - 4;
    const auto onRing = [&](double degrees) {
        const double r = degrees / 180 * std::numbers::pi;
        return QPointF(500 + radius * std::cos(r), 400 - radius * std::sin(r)).toPoint();
    };
    EXPECT_EQ(canvas->hitTestInCanvas(onRing(30)), ring);
    press(onRing(30));
    drag(onRing(35));
    drag(onRing(40));
    release(onRing(40));
    EXPECT_DOUBLE_EQ(canvas->imageRotation(), 10);

    canvas->setIsActive(false);
    EXPECT_TRUE(canvas->editingContainer()->layer().isHidden());
    EXPECT_NE(canvas->hitTestInCanvas(onRing(30)), ring);
}

}  // namespace

// While its lock shows, a protected holder's picture is striped inside its own shape; once the
// lock goes, the picture is plain again.
TEST_F(PlaceholderInteractionTest, AProtectedHoldersPictureIsStripedWhileTheLockShows)
{
    theme.setIsProtected(true);
    holder->setIsProtected(true);
    const QImage plain = holder->imageLayer()->contents();
    ASSERT_FALSE(plain.isNull());
    const QColor solidColour = plain.pixelColor(plain.rect().center());
    press(at(holder->position()));
    release(at(holder->position()));
    ASSERT_TRUE(holder->showsLock());

    const QImage striped = holder->imageLayer()->contents();
    ASSERT_EQ(striped.size(), plain.size());
    // Along the middle row the stripes come and go: some pixels keep the picture's colour and
    // others are lighter, at least twice each way.
    int changes = 0;
    bool wasStripe = false;
    for (int x = 0; x < striped.width(); ++x) {
        const bool stripe = striped.pixelColor(x, striped.height() / 2) != solidColour;
        if (x > 0 && stripe != wasStripe)
            ++changes;
        wasStripe = stripe;
    }
    EXPECT_GE(changes, 4) << "no stripes across the picture";
    EXPECT_EQ(striped.pixelColor(0, 0).alpha(), plain.pixelColor(0, 0).alpha()) << "the stripes keep to the picture's shape";

    pump(3.1);
    ASSERT_FALSE(holder->showsLock());
    EXPECT_EQ(holder->imageLayer()->contents(), plain);
}
