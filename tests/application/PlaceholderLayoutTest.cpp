/*
 * Checks how a holder's placement, given in fractions of the canvas with y up, becomes pixels,
 * perspective and stacking in the image layer under the canvas's 3D layer, and how presses find
 * their way back through it. The numbers rest on a canvas of 1000 x 800. Setters mostly leave the
 * layout pending, so a test calls updateLayout to have it at once or pump to let the pending pass
 * run, and reads the layers only then. While a holder is selected, the canvas's controls layer
 * copies its image layer's geometry.
 */
#include "CanvasFixtures.h"

#include "application/scene/LMLayerHelperView.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Layer.h"

#include "Tessarine/views/VXForwardLayer.h"
#include "support/VisibleClick.h"

#include <QTest>

using namespace canvastest;

TEST_F(CanvasTest, LayoutMapsThePlacementOntoTheImageLayer)
{
    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.5, 0.5});
    // The extent is in units of the holder's own size, 500 x 400 pixels here. The layer grows to
    // 1.2 times that, 600 x 480, and the image starts 0.1 of each side in, at 50, 40. As the
    // margins are equal on all sides, the anchor stays in the middle and the position is the
    // holder's centre.
    holder->setEffectExtent(QRectF(0.1, 0.1, 1.2, 1.2));
    const auto layer = holder->imageLayer();
    EXPECT_EQ(layer->bounds(), QRectF(0, 0, 600, 480));
    EXPECT_EQ(layer->anchorPoint(), QPointF(0.5, 0.5));
    EXPECT_EQ(holder->imageArea(), QRectF(50, 40, 500, 400));
    EXPECT_EQ(layer->position(), QPointF(500, 400));

    holder->setPositionZ(0.2);
    holder->updateLayout();
    EXPECT_DOUBLE_EQ(layer->zPosition(), 100);
    // The view is the screen rectangle around the layer, the resize margin included.
    EXPECT_TRUE(holder->geometry().contains(QRect(200, 160, 600, 480)));
}

TEST_F(CanvasTest, ChangesOfOnePassAreLaidOutOnce)
{
    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.3, 0.3});
    // The count is taken after addHolder and compared as a difference, since placing the holder
    // may already have run layouts.
    const int before = holder->layoutRuns();
    holder->setPosition({0.4, 0.4});
    holder->setPosition({0.6, 0.3});
    holder->setRotationZ(20);
    // No setter may lay out by itself. Otherwise three changes in one pass would cost three
    // layouts and show states in between.
    EXPECT_EQ(holder->layoutRuns(), before);
    pump();
    EXPECT_EQ(holder->layoutRuns(), before + 1);
    // Only the last position counts: 0.6 * 1000 = 600 across and, with y turned over, (1 - 0.3) *
    // 800 = 560 down. Turning about z leaves the centre where it is.
    EXPECT_EQ(holder->imageLayer()->position(), QPointF(600, 560));
}

// The holder is drawn where the projection used for snapping and export places its corners.
TEST_F(CanvasTest, TurnedHoldersShowTheirCornersWhereTheProjectionPutsThem)
{
    // The cases cover a turn about one axis in the canvas plane, a holder in front of the plane
    // turned about two axes, and one behind it turned about all three.
    const struct {
        QPointF position;
        double z, x, y, rz;
    } cases[] = {{{0.3, 0.6}, 0.0, 30, 0, 0}, {{0.6, 0.4}, 0.2, 0, 40, 15}, {{0.5, 0.5}, -0.3, 25, -35, 70}};
    canvas->setFov(50);
    for (const auto &c : cases) {
        LMPlaceholderView *holder = addHolder(c.position, {0.3, 0.25});
        holder->setPositionZ(c.z);
        holder->setRotationX(c.x);
        holder->setRotationY(c.y);
        holder->setRotationZ(c.rz);
        holder->updateLayout();
        // Entry 0 is the centre and entries 1 to 4 are the corners, hence the i + 1 below. Any
        // change to that order must be made in the corners array too.
        const auto expected = holder->snapPointsForCenter(c.position);
        const QRectF area = holder->imageArea();
        // Plane corners (-,-), (+,-), (-,+), (+,+) with y up; the layer counts y down.
        const QPointF corners[4] = {area.bottomLeft(), area.bottomRight(), area.topLeft(), area.topRight()};
        for (int i = 0; i < 4; ++i) {
            // The conversion runs through the layer's own transform and the perspective of the 3D
            // layer, so two separate calculations are compared. One pixel of difference is
            // allowed.
            const QPointF shown = holder->imageLayer()->convertPointTo(corners[i], canvas->layer3D().get());
            const QPointF projected(expected[i + 1].x() * 1000, (1 - expected[i + 1].y()) * 800);
            EXPECT_NEAR(shown.x(), projected.x(), 1.0) << i;
            EXPECT_NEAR(shown.y(), projected.y(), 1.0) << i;
        }
    }
}

TEST_F(CanvasTest, TheViewNeverReachesBeyondTheCanvas)
{
    LMPlaceholderView *huge = addHolder({0.5, 0.5}, {0.5, 0.5});
    // With undo off, a size is taken as loaded rather than edited.
    huge->setUndoEnabled(false);
    huge->setSize({400, 300});
    huge->updateLayout();
    // The view is cut to the canvas rectangle even when the picture spans far more, so its size
    // does not grow with the holder's.
    EXPECT_TRUE(QRect(0, 0, 1000, 800).contains(huge->geometry()));

    // At or behind the eye a holder has no picture and takes no press.
    LMPlaceholderView *near = addHolder({0.5, 0.5}, {0.2, 0.2});
    near->setPositionZ(5);
    near->updateLayout();
    EXPECT_TRUE(near->imageLayer()->isHidden());
    EXPECT_EQ(near->holderHitTest({500, 400}), nullptr);
    near->setPositionZ(0);
    near->updateLayout();
    // Hiding is decided anew by each layout, so a holder brought back from behind the eye must
    // show again.
    EXPECT_FALSE(near->imageLayer()->isHidden());
}

TEST_F(CanvasTest, APressOnATransparentCornerReachesTheHolderBehind)
{
    LMPlaceholderView *back = addHolder({0.5, 0.5}, {0.6, 0.6}, 0);
    LMPlaceholderView *front = addHolder({0.5, 0.5}, {0.3, 0.3}, 1);
    canvas->reorderPlaceholder();
    QImage opaque(60, 60, QImage::Format_ARGB32);
    opaque.fill(Qt::darkBlue);
    showPicture(back, opaque);
    // The front picture is clear in its top left quarter.
    QImage corner(60, 60, QImage::Format_ARGB32);
    corner.fill(Qt::red);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            corner.setPixel(x, y, 0);
    showPicture(front, corner);
    // Depth and tilt make the picture's outline differ from a plain rectangle, so the hit test has
    // to undo the perspective before it looks up a pixel.
    front->setPositionZ(0.05);
    front->setRotationX(10);
    front->updateLayout();
    pump();

    int backPresses = 0, frontPresses = 0;
    // Counts presses into a variable of the test. It has no signals or slots of its own, so it can
    // be a local class without Q_OBJECT.
    struct Counter : QObject {
        int &count;
        explicit Counter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::MouseButtonPress;
            // Returning false lets the event go on to the holder, so that counting doesn't change
            // who handles the press.
            return false;
        }
    } backCounter(backPresses), frontCounter(frontPresses);
    back->installEventFilter(&backCounter);

    // Whichever widget the toolkit finds first, the press ends with the holder seen there.
    const auto press = [&](QPointF inCanvas) {
        backPresses = 0;
        const QPointF inFront = inCanvas - front->geometry().topLeft();
        // The click is given in the front view's coordinates, hence the subtraction of its top
        // left corner. A failed ASSERT leaves only this lambda, and the test goes on to the checks
        // after it.
        ASSERT_TRUE(clickVisible(front, inFront.toPoint()));
    };
    // Both points are picked in the layer and converted to the canvas, so they stay on the
    // intended part of the picture despite the tilt. 0.8 of each side lies well outside the clear
    // quarter, which ends at 0.5.
    const QPointF clearCorner = front->imageLayer()->convertPointTo({8, 8}, canvas->layer3D().get());
    const QRectF frontBounds = front->imageLayer()->bounds();
    const QPointF redPart =
        front->imageLayer()->convertPointTo({frontBounds.width() * 0.8, frontBounds.height() * 0.8}, canvas->layer3D().get());
    press(clearCorner);
    EXPECT_EQ(backPresses, 1);
    EXPECT_EQ(canvas->hitTestInCanvas(clearCorner), back);
    press(redPart);
    EXPECT_EQ(backPresses, 0);
    EXPECT_EQ(canvas->hitTestInCanvas(redPart), front);
    // The active holder takes presses on its image area whatever the picture shows there.
    front->setIsActive(true);
    EXPECT_EQ(front->holderHitTest(clearCorner), front);
    // Outside every holder the canvas takes the press.
    EXPECT_EQ(canvas->hitTestInCanvas({20, 20}), canvas);
}

TEST_F(CanvasTest, ImageLayersFollowTheHoldersInAndOutOfTheCanvas)
{
    LMPlaceholderView *first = addHolder({0.3, 0.3}, {0.2, 0.2}, 0);
    LMPlaceholderView *second = addHolder({0.6, 0.6}, {0.2, 0.2}, 1);
    canvas->reorderPlaceholder();
    const auto layer3D = canvas->layer3D();
    EXPECT_EQ(layer3D->indexOfSublayer(first->imageLayer().get()), 0u);
    EXPECT_EQ(layer3D->indexOfSublayer(second->imageLayer().get()), 1u);

    first->setParent(nullptr);
    EXPECT_EQ(first->imageLayer()->superlayer(), nullptr);
    first->setParent(canvas);
    // A widget given a parent again goes on top of its siblings. Without this step the first
    // holder would be in front and its layer would belong at index 1.
    first->stackUnder(second);
    pump();
    EXPECT_EQ(layer3D->indexOfSublayer(first->imageLayer().get()), 0u);
    // Deletes the holder while it is still on the canvas, so its layer has to leave a living 3D
    // layer.
    delete first;
}

TEST_F(CanvasTest, ACanvasResizeOfLessThanTwoPixelsInWidthKeepsTheCanvasSize)
{
    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.2, 0.2});
    // A stored size unlike the canvas's makes it visible whether a resize was taken or passed
    // over.
    holder->setCanvasSize({990, 700});
    // 1001.5 is 1.5 pixels away from the canvas's width of 1000, so the stored 990 x 700 stays.
    holder->canvasDidResize({1001.5, 800});
    EXPECT_EQ(holder->canvasSize(), QSizeF(990, 700));
    holder->canvasDidResize({1000, 801.5});
    // Here the width agrees and the resize is taken. The stored height is the canvas's own 800,
    // not the 801.5 passed in.
    EXPECT_EQ(holder->canvasSize(), QSizeF(1000, 800));
}

TEST_F(CanvasTest, TheSelectedHoldersControlsTurnWithItsImage)
{
    LMPlaceholderView *holder = addHolder({0.4, 0.6}, {0.3, 0.3});
    auto *container = new LMLayerHelperView(holder);
    holder->setContainerView(container);
    holder->setIsActive(true);
    holder->setControlsLayer(canvas->controlsLayer());
    holder->setRotationY(30);
    holder->setPositionZ(0.1);
    holder->updateLayout();
    const auto image = holder->imageLayer();
    const auto controls = canvas->controlsLayer();
    // Transform, position, depth and bounds must all agree. If one differed, the handles would
    // drift off the corners once the holder is turned or moved in depth.
    EXPECT_EQ(controls->transform(), image->transform());
    EXPECT_EQ(controls->position(), image->position());
    EXPECT_EQ(controls->zPosition(), image->zPosition());
    EXPECT_EQ(controls->bounds(), image->bounds());
    EXPECT_EQ(container->layer().superlayer(), controls.get());
    // The container's geometry is in the coordinates of the image layer, not of the view, with 5
    // pixels added on each side: 310 x 250 around an image of 300 x 240.
    EXPECT_EQ(QRectF(container->geometry()), holder->imageArea().adjusted(-5, -5, 5, 5));
}

// The view's own layer hands what it is given to the image layer, or to the controls layer while
// the holder is selected, so the handles always turn with the picture.
TEST_F(CanvasTest, TheHoldersOwnLayerForwardsToTheImageOrTheControls)
{
    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.3, 0.3});
    auto *forward = dynamic_cast<Tessarine::VXForwardLayer *>(&holder->layer());
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->forwardLayer(), holder->imageLayer());

    auto *container = new LMLayerHelperView(holder);
    holder->setContainerView(container);
    holder->setIsActive(true);
    const auto controls = canvas->controlsLayer();
    holder->setControlsLayer(controls);
    EXPECT_EQ(forward->forwardLayer(), controls);
    EXPECT_EQ(container->layer().superlayer(), controls.get());

    // Deselected: the image layer takes the container back, and the canvas's controls keep nothing of it.
    holder->setIsActive(false);
    // Deselecting takes both calls: the holder is made inactive, then the controls layer is taken
    // from it.
    holder->setControlsLayer(nullptr);
    EXPECT_EQ(forward->forwardLayer(), holder->imageLayer());
    EXPECT_EQ(container->layer().superlayer(), holder->imageLayer().get());
    EXPECT_EQ(holder->controlsLayer(), nullptr);
    for (const auto &sublayer : controls->sublayers())
        EXPECT_NE(sublayer.get(), &container->layer());

    // The layout still maps the placement and the view still draws into its own layer.
    holder->setEffectExtent(QRectF(0, 0, 1, 1));
    EXPECT_EQ(holder->imageLayer()->bounds(), QRectF(0, 0, 300, 240));
    // Forwarding must leave the own layer's bounds alone: they follow the view's rectangle, while
    // the image layer keeps the 300 x 240 of the placement.
    EXPECT_EQ(holder->layer().bounds().size(), QSizeF(holder->geometry().size()));
}
