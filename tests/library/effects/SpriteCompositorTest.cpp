#include "library/effects/VX2DRenderer.h"
#include "library/effects/VX3DSceneRenderer.h"
#include "platform/foundation/LogCapture.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/scene/Node.h"

#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using platform::animation::Transform3D;
using platform::foundation::LogCapture;
using platform::imaging::Context;
using platform::imaging::Image;
using spritetest::blue;
using spritetest::pixelAt;
using spritetest::red;
using spritetest::solid;

TEST(VX3DSceneRendererTest, AnswersItsBackgroundAndLogsEachSpriteOncePerRender)
{
    VX3DSceneRenderer renderer;
    renderer.addSprite({{"location.x", 0.25}, {"image", QVariant::fromValue(solid(2, 2, red))}});
    renderer.addSprite({{"location.y", -0.5}});
    const Image background = solid(4, 4, blue);
    LogCapture log;
    EXPECT_EQ(renderer.imageWithSize(QSizeF(40, 30), background, false).node(), background.node());
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].contains("location.x = 0.25"));
    EXPECT_TRUE(log.lines()[1].contains("location.y = -0.5"));
    EXPECT_TRUE(renderer.imageWithSize(QSizeF(0, 0), Image(), true).isNull());
}

TEST(VX3DSceneRendererTest, ASpriteNodeStandsUpAtItsLocationWithDepthOnY)
{
    const QVariantMap sprite{{"location.x", 0.5}, {"location.y", -0.25}, {"location.z", 0.1},
        {"anchorPoint.x", 0.2}, {"anchorPoint.y", 0.4}};
    const Transform3D standing = VX3DSceneRenderer::transformForSprite(sprite, 3);
    // Unturned: the plane's y axis lies along the scene's z axis.
    EXPECT_NEAR(standing.map(0, 1, 0).z, 1 + standing.m43, 1e-12);
    EXPECT_NEAR(standing.m41, 0.5 - 0.2, 1e-12);
    EXPECT_NEAR(standing.m42, 0.1 - 3 * 0.00001, 1e-12);
    EXPECT_NEAR(standing.m43, -0.25 - 0.4, 1e-12);
    VX3DSceneRenderer renderer;
    const auto node = renderer.nodeForSprite(sprite, 3);
    EXPECT_NEAR(node->position().y, 0.1 - 3 * 0.00001, 1e-12);
}

class VX2DRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::gpu::Device::shared())
            GTEST_SKIP() << "no OpenGL device";
    }

    QImage render(const VX2DRenderer& renderer) const
    {
        return Context().render(renderer.imageOfSize(QSizeF(200, 100), solid(300, 150, blue)), QRectF(0, 0, 200, 100));
    }
};

TEST_F(VX2DRendererTest, WithoutSpritesTheBackgroundIsCutToTheSize)
{
    VX2DRenderer renderer;
    EXPECT_EQ(renderer.imageOfSize(QSizeF(200, 100), solid(300, 150, blue)).extent(), QRectF(0, 0, 200, 100));
}

// A 20 x 10 picture placed by location (half widths from the centre) and turned about its
// anchor; where its centre lands, and one pixel inside and outside its edges.
TEST_F(VX2DRendererTest, SpritesArePlacedByLocationAndTurnedAboutTheirAnchor)
{
    struct Case {
        const char* name;
        QVariantMap sprite;
        QPoint inside;
        QPoint outside;
    };
    const Case cases[] = {
        {"centred", {}, {109, 50}, {111, 50}},
        {"right edge", {{"location.x", 1.0}}, {199, 54}, {188, 50}},
        // y counts in half widths too: 0.4 is 40 pixels up.
        {"up", {{"location.y", 0.4}}, {100, 94}, {100, 96}},
        // Turned a quarter about the lower left corner (90, 45): it now runs left from there.
        {"about the lower left corner", {{"rotation.z", 90.0}, {"anchorPoint.x", -1.0}, {"anchorPoint.y", -1.0}},
            {85, 55}, {95, 50}},
    };
    for (const Case& c : cases) {
        VX2DRenderer renderer;
        QVariantMap sprite = c.sprite;
        sprite.insert("image", QVariant::fromValue(solid(20, 10, red)));
        renderer.addSprite(sprite);
        renderer.addSprite({{"location.x", 5.0}});   // no picture: adds nothing
        const QImage bitmap = render(renderer);
        ASSERT_FALSE(bitmap.isNull()) << c.name;
        EXPECT_EQ(pixelAt(bitmap, c.inside.x(), c.inside.y()), red) << c.name;
        EXPECT_EQ(pixelAt(bitmap, c.outside.x(), c.outside.y()), blue) << c.name;
    }
}
