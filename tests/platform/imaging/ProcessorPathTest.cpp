#include "PixelChecks.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Renderer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <functional>
#include <random>

using namespace platform::imaging;
using imagingtest::deviceReady;
using imagingtest::largestDifference;

namespace {

// Sharp stripes with grain, 8-bit opaque: edges and noise are where two blurs part first.
QImage grainyStripes(int width, int height)
{
    QImage bitmap = imagingtest::gradientBitmap(width, height);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int row = 0; row < height; ++row) {
        QRgb *pixels = reinterpret_cast<QRgb *>(bitmap.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const int shift = grain(random);
            const QRgb p = pixels[column];
            pixels[column] = qRgb(std::clamp(qRed(p) + shift, 0, 255), std::clamp(qGreen(p) + shift, 0, 255),
                                  std::clamp(qBlue(p) - shift, 0, 255));
        }
    }
    return bitmap;
}

// The stripes fading from nearly opaque on the left to nearly clear on the right, with a fully
// transparent border.
QImage translucentStripes(int width, int height)
{
    QImage layer = imagingtest::fadedToTheRight(grainyStripes(width, height), 250, 20);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, width, 12), Qt::transparent);
    painter.fillRect(QRect(0, 0, 9, height), Qt::transparent);
    return layer;
}

Image blurred(const Image &input, double sigma)
{
    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    blur->setValue(QStringLiteral("inputRadius"), sigma);
    return blur->outputImage();
}

int passesDrawn(const Image &image, const QRectF &rect)
{
    Renderer renderer;
    QImage bitmap(rect.toAlignedRect().size(), QImage::Format_ARGB32_Premultiplied);
    renderer.renderInto(image.node(), rect.toAlignedRect(), bitmap);
    return renderer.passCount();
}

// Builds the recipe with the processor path on or off, as QUORVANTA_PROCESSOR_PATH chooses.
Image builtWith(bool processor, const std::function<Image()> &recipe)
{
    qputenv("QUORVANTA_PROCESSOR_PATH", processor ? "1" : "0");
    Image image = recipe();
    qunsetenv("QUORVANTA_PROCESSOR_PATH");
    return image;
}

}  // namespace

// Every recipe renders the same through the processor path as through the device, within the
// step the device's half floats allow: blurs narrow and wide (those from sigma 5 on run on a
// halved copy), of opaque and translucent pictures, at their transparent borders and with their
// edges repeated, 8-bit, 16-bit and float sources, over more than one tile.
TEST(ProcessorPath, RendersAsTheDevicePathDoes)
{
    ASSERT_TRUE(deviceReady());
    const Image opaque = Image::fromBitmap(grainyStripes(1300, 700));
    const Image translucent = Image::fromBitmap(translucentStripes(700, 500));
    const Image sixteenBit = Image::fromBitmap(grainyStripes(600, 400).convertToFormat(QImage::Format_RGBA64));
    const Image floats = Image::fromBitmap(grainyStripes(600, 400).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    QTransform turn;
    turn.translate(300, 200).rotate(35).scale(1.3, 0.6).translate(-300, -200);
    const struct {
        const char *name;
        std::function<Image()> recipe;
        QRectF rect;   // empty: the output's extent
        bool onProcessor = true;
    } cases[] = {
        {"opaque, sigma 0.6", [&] { return blurred(opaque, 0.6); }, {}},
        {"opaque, sigma 2.5", [&] { return blurred(opaque, 2.5); }, {}},
        {"opaque, sigma 6", [&] { return blurred(opaque, 6); }, {}},
        {"opaque, sigma 10, edges repeated", [&] { return blurred(opaque.clampedToExtent(), 10).cropped(opaque.extent()); }, {}},
        {"opaque, sigma 25, edges repeated", [&] { return blurred(opaque.clampedToExtent(), 25).cropped(opaque.extent()); }, {}},
        {"opaque, sigma 40", [&] { return blurred(opaque, 40); }, {}},
        // Narrow blurs read 8-bit translucent pixels straight from their texture: left to the device.
        {"translucent, sigma 3", [&] { return blurred(translucent, 3); }, {}, false},
        {"translucent, sigma 12", [&] { return blurred(translucent, 12); }, {}},
        {"16-bit, sigma 4", [&] { return blurred(sixteenBit, 4); }, {}, false},
        {"16-bit, sigma 9", [&] { return blurred(sixteenBit, 9); }, {}},
        {"float, sigma 8", [&] { return blurred(floats, 8); }, {}},
        {"turned, sigma 5", [&] { return blurred(translucent.transformed(turn), 5); }, {}},
        {"blurred and composited over the picture",
         [&] { return blurred(translucent, 7).transformed(QTransform::fromTranslate(400, 100)).composited(opaque); }, {}},
        {"a part far from the origin", [&] { return blurred(opaque.clampedToExtent(), 9); }, QRectF(1100, 500, 300, 300)},
    };
    for (const auto &test : cases) {
        const Image device = builtWith(false, test.recipe);
        const Image processor = builtWith(true, test.recipe);
        EXPECT_EQ(processor.extent(), device.extent()) << test.name;
        const QRectF rect = test.rect.isEmpty() ? device.extent() : test.rect;
        const QImage expected = Context().render(device, rect);
        const QImage actual = Context().render(processor, rect);
        ASSERT_FALSE(actual.isNull()) << test.name;
        EXPECT_LE(largestDifference(actual, expected), 1) << test.name;
        // The blur itself leaves the device: fewer passes are drawn.
        if (test.onProcessor)
            EXPECT_LT(passesDrawn(processor, rect), passesDrawn(device, rect)) << test.name;
        else
            EXPECT_EQ(passesDrawn(processor, rect), passesDrawn(device, rect)) << test.name;
    }
}
