#include "library/views/VXAnimator.h"
#include "library/views/VXBounceAnimation.h"
#include "library/views/VXVignetteLayer.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/appkit/View.h"

#include <gtest/gtest.h>

#include <QTest>

using platform::animation::Layer;

TEST(BounceAnimationTest, OvershootsMovingInAndBacksAwayMovingOut)
{
    struct Case {
        bool moveIn;
        QList<QPointF> expected;
    };
    // From (0, 0) to (800, 400): the factors scale both coordinates.
    const Case cases[] = {
        {true, {{0, 0}, {146, 73}, {732, 366}, {900, 450}, {720, 360}, {800, 400}}},
        {false, {{0, 0}, {-100, -50}, {200, 100}, {550, 275}, {750, 375}, {800, 400}}},
    };
    for (const Case &c : cases) {
        auto layer = std::make_shared<Layer>();
        layer->setPosition(QPointF(0, 0));
        VXBounceAnimation bounce(QStringLiteral("position"));
        bounce.animateTo(QPointF(800, 400), c.moveIn, layer);
        ASSERT_EQ(bounce.values().size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(bounce.values()[i].toPointF().x(), c.expected[i].x(), 1e-9) << c.moveIn << i;
            EXPECT_NEAR(bounce.values()[i].toPointF().y(), c.expected[i].y(), 1e-9) << c.moveIn << i;
        }
    }
}

TEST(BounceAnimationTest, RecomputesOnEveryChangeAndCopiesItsPoints)
{
    VXBounceAnimation bounce;
    bounce.setStartPoint(QPointF(10, 0));
    bounce.setEndPoint(QPointF(20, 0));
    bounce.setMoveIn(true);
    EXPECT_EQ(bounce.values().first().toPointF(), QPointF(10, 0));
    EXPECT_EQ(bounce.values()[3].toPointF(), QPointF(21.25, 0));
    const auto copy = std::static_pointer_cast<VXBounceAnimation>(bounce.clone());
    EXPECT_TRUE(copy->moveIn());
    EXPECT_EQ(copy->endPoint(), QPointF(20, 0));
    EXPECT_EQ(copy->values(), bounce.values());
}

TEST(VignetteLayerTest, ClearInTheMiddleAndTheColourAtTheEdges)
{
    auto vignette = std::make_shared<VXVignetteLayer>(platform::foundation::Color::calibratedRGB(0, 0, 1, 1), 0.5, 1.0);
    ASSERT_EQ(vignette->stops().size(), 3);
    EXPECT_NEAR(vignette->stops()[1].second.alphaF(), 0.05, 1e-4);
    vignette->setBounds(QRectF(0, 0, 200, 100));
    const QImage drawn = platform::animation::LayerRenderer::renderToImage(*vignette).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(drawn.pixelColor(100, 50).alpha(), 0) << "clear inside the start radius";
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::blue)) << "beyond the ellipse: the full colour";
    // The ellipse fits the bounds: four tenths out along either axis is still clear.
    EXPECT_EQ(drawn.pixelColor(140, 50).alpha(), 0);
    EXPECT_EQ(drawn.pixelColor(100, 70).alpha(), 0);
    EXPECT_GT(drawn.pixelColor(190, 50).alpha(), 0);
}

TEST(AnimatorTest, MovesSnapshotsToTheEndStateAndCleansUp)
{
    platform::appkit::View window;
    window.resize(300, 200);
    window.show();
    auto moving = std::make_shared<Layer>();
    moving->setFrame(QRectF(10, 10, 40, 40));
    moving->setBackgroundColor(Qt::red);
    window.layer().addSublayer(moving);

    VXAnimator animator;
    animator.setHideLayers({moving});
    animator.recordStartLayers({moving}, &window);
    animator.recordStartLayers({}, &window);
    ASSERT_EQ(animator.layerGroups().size(), 1u);
    ASSERT_NE(animator.animationView(), nullptr);
    const QPointF startPosition = animator.layerGroups()[0][0]->position();
    EXPECT_EQ(startPosition, moving->position());

    bool ended = false;
    bool hiddenWhileRunning = false;
    QSize heldMinimum;
    std::shared_ptr<Layer> snapshot = animator.layerGroups()[0][0];
    animator.animateWithEndStateBlock(
        [&] {
            hiddenWhileRunning = moving->opacity() == 0;
            heldMinimum = window.minimumSize();
            moving->setPosition(QPointF(200, 150));
            animator.recordEndLayers({moving}, &window);
            // A group without a start counterpart is left out.
            animator.recordEndLayers({moving}, &window);
        },
        [&] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_EQ(heldMinimum, QSize(300, 200)) << "the window keeps its size meanwhile";
    EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    EXPECT_EQ(snapshot->position(), QPointF(200, 150));
    EXPECT_EQ(moving->opacity(), 1);
    EXPECT_EQ(animator.animationView(), nullptr);
}
