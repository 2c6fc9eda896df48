#include "PixelChecks.h"

#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/Renderer.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace platform::imaging;
using imagingtest::deviceReady;
using imagingtest::largestDifference;

namespace {

// A translucent layer: the gradient fading out to the right.
QImage translucentLayer(int width, int height)
{
    return imagingtest::fadedToTheRight(imagingtest::gradientBitmap(width, height), 250, 40);
}

// The layer placed count times, each moved by the step from the one below, over the background.
Image stacked(Image background, const Image &layer, int count, const QPointF &step, std::vector<Image> *kept = nullptr)
{
    for (int n = 0; n < count; ++n) {
        background = layer.transformed(QTransform::fromTranslate(n * step.x(), n * step.y())).composited(background);
        if (kept)
            kept->push_back(background);
    }
    return background;
}

QImage rendered(Renderer &renderer, const Image &image, const QRect &rect)
{
    QImage bitmap(rect.size(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(renderer.renderInto(image.node(), rect, bitmap));
    return bitmap;
}

}  // namespace

// A small layer placed over many tiles is uploaded once for the whole render, and reads as the
// region by region uploads did.
TEST(RenderPasses, ABitmapSharedByTilesAndNodesIsUploadedOnce)
{
    ASSERT_TRUE(deviceReady());
    const imagingtest::PathChosen device(false);
    const Image page = stacked(Image::fromColour(Qt::white).cropped(QRectF(0, 0, 2600, 1500)),
                               Image::fromBitmap(translucentLayer(300, 200)), 10, QPointF(230, 120));
    const QRect rect(0, 0, 2600, 1500);
    Renderer keeping;
    const QImage once = rendered(keeping, page, rect);
    EXPECT_EQ(keeping.uploadCount(), 1);
    Renderer uploading;
    uploading.setKeptBitmapBudget(0);
    const QImage regions = rendered(uploading, page, rect);
    EXPECT_GT(uploading.uploadCount(), 1);
    EXPECT_LE(largestDifference(once, regions), 1);
}

// Layers over one another go in one pass up to the texture units, in more beyond them, and give
// what a pass for each layer gives. Intermediates held elsewhere keep their own passes.
TEST(RenderPasses, MergedLayersEqualSeparatePasses)
{
    ASSERT_TRUE(deviceReady());
    const imagingtest::PathChosen device(false);
    const Image background = Image::fromBitmap(imagingtest::gradientBitmap(200, 150));
    const Image layer = Image::fromBitmap(translucentLayer(190, 140));
    const QRect rect(0, 0, 200, 150);
    const struct {
        int count;
        QPointF step;
    } cases[] = {{2, QPointF(1, 1)}, {12, QPointF(0.5, 0.25)}, {45, QPointF(0.2, 0.1)}};
    for (const auto &test : cases) {
        std::vector<Image> intermediates;
        const Image separate = stacked(background, layer, test.count, test.step, &intermediates);
        Renderer separately;
        const QImage expected = rendered(separately, separate, rect);
        intermediates.clear();
        const Image merged = stacked(background, layer, test.count, test.step);
        Renderer together;
        const QImage actual = rendered(together, merged, rect);
        EXPECT_LE(largestDifference(actual, expected), 1) << test.count;
        const int passesPerLayer = separately.passCount() / test.count;
        EXPECT_GE(passesPerLayer, 1) << test.count;
        EXPECT_LE(together.passCount(), 2 + (test.count - 1) / together.layersPerPass() + 1) << test.count;
    }
}

// A composite of 8-bit inputs stays 8-bit and gives what the float path gives; filters keep
// float intermediates.
TEST(RenderPasses, CompositesOfEightBitInputsStayEightBit)
{
    ASSERT_TRUE(deviceReady());
    const QRect rect(0, 0, 64, 48);
    const Image background = Image::fromBitmap(imagingtest::gradientBitmap(64, 48));
    const Image layer = Image::fromBitmap(translucentLayer(40, 30)).transformed(QTransform::fromTranslate(10, 7));
    const Image eightBit = layer.composited(background);
    // The same inputs as working-space floats.
    const Image floatBackground = Image::fromBitmap(Context().renderFloat(background, rect));
    const Image floatLayer = Image::fromBitmap(Context().renderFloat(layer, rect));
    const Image floats = floatLayer.composited(floatBackground);

    Renderer renderer;
    EXPECT_EQ(renderer.render(eightBit.node(), rect).texture->format, GLenum(GL_SRGB8_ALPHA8));
    EXPECT_EQ(renderer.render(floats.node(), rect).texture->format, GLenum(GL_RGBA16F));
    EXPECT_LE(largestDifference(Context().render(eightBit, rect), Context().render(floats, rect)), 1);

    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(eightBit));
    blur->setValue(QStringLiteral("inputRadius"), 2.0);
    EXPECT_EQ(renderer.render(blur->outputImage().node(), rect).texture->format, GLenum(GL_RGBA16F));
}

// A layer over a background that cannot be drawn on in place (a picture scaled up) is drawn by
// the pass that reads the background, instead of over a copy made of it first: the background's
// pixels with the layer over them, and no copy.
TEST(RenderPasses, ALayerOverAScaledBackgroundIsDrawnWithoutACopyOfIt)
{
    ASSERT_TRUE(deviceReady());
    const imagingtest::PathChosen device(false);
    const QRect rect(0, 0, 200, 150);
    // Floats: a composite of 8-bit pictures is drawn over an 8-bit copy (see above).
    const Image picture = Image::fromBitmap(imagingtest::gradientBitmap(100, 75));
    const Image background = Image::fromBitmap(Context().renderFloat(picture, QRectF(0, 0, 100, 75)))
                                 .transformed(QTransform::fromScale(2, 2));
    const Image layer = Image::fromBitmap(translucentLayer(190, 140)).transformed(QTransform::fromTranslate(5, 4));
    Renderer renderer;
    const QImage drawn = rendered(renderer, layer.composited(background), rect);
    EXPECT_EQ(renderer.copyCount(), 0);

    // Source over, worked out here from what the device draws of each alone.
    QImage expected = Context().renderFloat(background, rect);
    const QImage above = Context().renderFloat(layer, rect);
    ASSERT_EQ(expected.format(), QImage::Format_RGBA32FPx4_Premultiplied);
    ASSERT_EQ(above.format(), expected.format());
    for (int row = 0; row < rect.height(); ++row) {
        auto *below = reinterpret_cast<float *>(expected.scanLine(row));
        const auto *over = reinterpret_cast<const float *>(above.constScanLine(row));
        for (int value = 0; value < rect.width() * 4; value += 4) {
            for (int channel = 0; channel < 4; ++channel)
                below[value + channel] = over[value + channel] + below[value + channel] * (1 - over[value + 3]);
        }
    }
    EXPECT_LE(largestDifference(drawn, Context().render(Image::fromBitmap(expected), rect)), 1);
}

// The render is sized before it draws: tiles of every size find their textures in the pool, and
// each tile gives what a render of that tile alone gives.
TEST(RenderPasses, ARenderSizedUpFrontMakesNoTextureWhileDrawing)
{
    ASSERT_TRUE(deviceReady());
    const Image photo = Image::fromBitmap(imagingtest::gradientBitmap(2300, 1300));
    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo.clampedToExtent()));
    blur->setValue(QStringLiteral("inputRadius"), 6.0);
    const Image page = stacked(blur->outputImage().cropped(photo.extent()), Image::fromBitmap(translucentLayer(500, 300)),
                               4, QPointF(400, 200));
    platform::gpu::Device::shared()->texturePool().setIdleBudget(0);
    platform::gpu::Device::shared()->texturePool().setIdleBudget(256ll << 20);
    const QRect rect(0, 0, 2300, 1300);
    Renderer renderer;
    const QImage whole = rendered(renderer, page, rect);
    EXPECT_EQ(renderer.texturesMadeWhileDrawing(), 0);
    // The top right corner, a small tile of the whole render.
    const QRect corner(2048, 1024, 252, 276);
    const QImage alone = Context().render(page, corner);
    const QImage part = whole.copy(corner.x(), rect.height() - corner.y() - corner.height(), corner.width(), corner.height());
    EXPECT_LE(largestDifference(alone, part), 1);
}
