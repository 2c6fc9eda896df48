#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VX3DPictureRenderer.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"

#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>

using platform::imaging::Context;
using platform::imaging::Image;
using namespace spritetest;

namespace {

// The share of pixels whose colour differs by more than a little, as the two renderers draw a
// sprite's edges and blend translucent parts (in linear light or in sRGB) a little apart.
double differingShare(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int row = 0; row < a.height(); ++row) {
        for (int column = 0; column < a.width(); ++column) {
            const QRgb x = a.pixel(column, row), y = b.pixel(column, row);
            if (std::max({std::abs(qRed(x) - qRed(y)), std::abs(qGreen(x) - qGreen(y)), std::abs(qBlue(x) - qBlue(y))}) > 40)
                ++differing;
        }
    }
    return double(differing) / (a.width() * a.height());
}

}  // namespace

// The preview's renderer draws each scene as the export renderer does, apart from a sprite's
// edge: where the sprites land, which is in front, translucent parts over what lies behind, and
// a sprite reaching the eye's plane (which it leaves to the export renderer), whether the
// picture comes as a bitmap or as a recipe.
TEST(VX3DPictureRendererTest, DrawsEachSceneAsTheExportRendererDoes)
{
    if (!platform::gpu::Device::shared())
        GTEST_SKIP() << "no OpenGL device";
    struct Scene {
        const char *name;
        std::function<std::vector<QVariantMap>(bool)> sprites;
    };
    const Scene scenes[] = {
        {"turned and anchored", [](bool pictures) {
             QVariantMap turned = sprite(0.1, 0.05, -0.2, 0.8, 0.5, red, pictures);
             turned.insert({{"rotation.x", 20.0}, {"rotation.y", 35.0}, {"rotation.z", 10.0}, {"anchorPoint.x", 0.5},
                            {"anchorPoint.y", -0.5}});
             return std::vector<QVariantMap>{turned};
         }},
        {"the nearer in front though listed first", [](bool pictures) {
             return std::vector<QVariantMap>{sprite(-0.5, 0, 0.2, 0.6, 0.6, green, pictures),
                                             sprite(-0.3, 0, 0.0, 0.6, 0.6, red, pictures),
                                             sprite(0.5, 0, -0.5, 0.4, 0.4, red, pictures)};
         }},
        {"at one depth the later in front", [](bool pictures) {
             return std::vector<QVariantMap>{sprite(-0.2, 0, 0, 0.6, 0.6, green, pictures), sprite(0.1, 0, 0, 0.6, 0.6, red, pictures)};
         }},
        {"translucent over what lies behind", [](bool pictures) {
             return std::vector<QVariantMap>{sprite(-0.2, 0, 0.1, 0.8, 0.6, qRgba(128, 0, 0, 128), pictures),
                                             sprite(0.2, 0, 0.0, 0.8, 0.6, qRgba(0, 128, 0, 128), pictures)};
         }},
        {"reaching the eye's plane", [](bool pictures) {
             QVariantMap near = sprite(0, 0, 0.5, 0.6, 0.6, green, pictures);
             near.insert("rotation.y", 80.0);
             return std::vector<QVariantMap>{sprite(-0.5, 0, 0, 0.4, 0.4, red, pictures), near};
         }},
    };
    const Image background = Image::fromBitmap(solidBitmap(outputWidth, outputHeight, blue));
    for (const Scene &scene : scenes) {
        for (const bool pictures : {false, true}) {
            SCOPED_TRACE(std::string(scene.name) + (pictures ? ", bitmaps" : ", recipes"));
            VX3DGLRenderer exported;
            VX3DPictureRenderer previewed;
            for (VX3DRenderer *renderer : {static_cast<VX3DRenderer *>(&exported), static_cast<VX3DRenderer *>(&previewed)}) {
                renderer->setDepthFactor(2);
                for (const QVariantMap &each : scene.sprites(pictures))
                    renderer->addSprite(each);
            }
            const QImage expected = render(exported, background, outputWidth, outputHeight, true);
            const QImage drawn = render(previewed, background, outputWidth, outputHeight, true);
            ASSERT_FALSE(expected.isNull() || drawn.isNull());
            EXPECT_LT(differingShare(drawn, expected), 0.02);
        }
    }
}

// A background picture given in its place is drawn over the whole output.
TEST(VX3DPictureRendererTest, ABackgroundPictureFillsTheOutput)
{
    VX3DPictureRenderer renderer;
    renderer.setDepthFactor(2);
    renderer.setBackgroundPicture(solidBitmap(40, 20, green));
    const QImage drawn = render(renderer, solid(outputWidth, outputHeight, blue), outputWidth, outputHeight, true);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixel(0, 0), green);
    EXPECT_EQ(drawn.pixel(outputWidth - 1, outputHeight - 1), green);
}
