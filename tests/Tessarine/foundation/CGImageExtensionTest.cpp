#include "Tessarine/foundation/CGImageExtension.h"

#include "Tessarine/foundation/FileError.h"

#include "platform/imaging/HeicEncoder.h"
#include "platform/imaging/ImageFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::imaging::ImageFile;

namespace {

QImage filled(const QSize &size, const QColor &color, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// The bounding box of the overlay's colour, in lower-left coordinates.
QRect lowerLeftBoxOf(const QImage &image, const QColor &color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, image.height() - 1 - y, 1, 1);
        }
    }
    return box;
}

class HeicFlag {
public:
    explicit HeicFlag(bool supported) : m_was(isHeicSupported()) { setHeicSupported(supported); }
    ~HeicFlag() { setHeicSupported(m_was); }

private:
    bool m_was;
};

}  // namespace

TEST(CGImageExtensionTest, WriteChoosesTheEncoderByExtension)
{
    QTemporaryDir folder;
    const QImage photo = filled({16, 8}, QColor(200, 40, 20), QImage::Format_RGB32);
    write(photo, folder.filePath("upper.JPG"), 0.8);
    EXPECT_EQ(QImage(folder.filePath("upper.JPG"), "jpeg").size(), QSize(16, 8));
    write(photo, folder.filePath("plain.png"), 1.0);
    EXPECT_EQ(QImage(folder.filePath("plain.png"), "png").pixelColor(3, 3), QColor(200, 40, 20));

    for (const QString &extension : {QStringLiteral("jpeg"), QStringLiteral("Tif"), QString()}) {
        try {
            write(photo, folder.filePath("x." + extension), 0.8);
            ADD_FAILURE() << "no error for " << extension.toStdString();
        } catch (const WriteError &error) {
            EXPECT_EQ(error.kind(), WriteError::Kind::unknownExtension);
            EXPECT_EQ(error.extension(), extension);
        }
    }
    EXPECT_THROW(write(photo, folder.filePath("missing/folder/x.png"), 1), FileError);
    {
        HeicFlag off(false);
        EXPECT_FALSE(heicData(photo, 0.5));
        try {
            write(photo, folder.filePath("x.heic"), 0.5);
            ADD_FAILURE() << "HEIC written while unsupported";
        } catch (const WriteError &error) {
            EXPECT_EQ(error.kind(), WriteError::Kind::failedCreatingHEICData);
        }
    }
}

TEST(CGImageExtensionTest, EncodedImagesReadBackThroughThePlatformDecoders)
{
    QTemporaryDir folder;
    QImage picture = filled({32, 24}, QColor(30, 160, 90));
    picture.setPixelColor(0, 0, QColor(255, 255, 255, 0));
    const auto png = pngData(picture);
    ASSERT_TRUE(png);
    const auto fromPng = imageFromPngData(*png);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(hasTransparency(*fromPng));

    const auto jpeg = jpegData(picture, 0.9);
    ASSERT_TRUE(jpeg);
    const auto fromJpeg = imageFromJpgData(*jpeg);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(pixelSize(*fromJpeg), QSize(32, 24));
    EXPECT_FALSE(hasTransparency(*fromJpeg));
    // Each decoder takes its own format only.
    EXPECT_FALSE(imageFromJpgData(*png));
    EXPECT_FALSE(imageFromPngData(*jpeg));
    EXPECT_FALSE(imageContentsOf(folder.filePath("none.png")));

    if (!platform::imaging::HeicEncoder::isAvailable())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    HeicFlag on(true);
    write(picture, folder.filePath("picture.heic"), 0.9);
    const QImage fromHeic = ImageFile::decode(folder.filePath("picture.heic"));
    ASSERT_EQ(fromHeic.size(), QSize(32, 24));
    const QColor middle = fromHeic.pixelColor(16, 12);
    EXPECT_NEAR(middle.green(), 160, 8);
    EXPECT_NEAR(middle.red(), 30, 8);
}

TEST(CGImageExtensionTest, OverlaysLandAtTheirAlignment)
{
    const QImage base = filled({100, 50}, Qt::white);
    struct Case {
        OverlayAlignment alignment;
        QSize overlay;
        QRect expected;  // lower-left coordinates
    } cases[] = {
        {OverlayAlignment::topRight, {10, 10}, {90, 40, 10, 10}},
        {OverlayAlignment::bottomLeft, {10, 10}, {0, 0, 10, 10}},
        {OverlayAlignment::top, {10, 10}, {45, 40, 10, 10}},
        {OverlayAlignment::right, {10, 10}, {90, 20, 10, 10}},
        {OverlayAlignment::center, {10, 10}, {45, 20, 10, 10}},
        {OverlayAlignment::scaleToFit, {8, 8}, {25, 0, 50, 50}},
        {OverlayAlignment::scaleToFill, {8, 8}, {0, 0, 100, 50}},
        {OverlayAlignment::stretch, {4, 8}, {0, 0, 100, 50}},
    };
    for (const Case &c : cases) {
        const QImage result = overlayed(base, filled(c.overlay, Qt::blue), BlendMode::normal, c.alignment);
        EXPECT_EQ(result.size(), base.size());
        EXPECT_EQ(lowerLeftBoxOf(result, Qt::blue), c.expected) << int(c.alignment);
    }
    const QImage unchanged = overlayed(base, std::nullopt, BlendMode::normal, OverlayAlignment::center);
    EXPECT_EQ(unchanged.cacheKey(), base.cacheKey());
}

TEST(CGImageExtensionTest, BlendModesQPainterLacksAreComputedPerPixel)
{
    // Red under a luminosity overlay of white becomes white-bright; plus-darker of grey over grey
    // gives max(0, a + b - 1).
    const QImage grey = filled({4, 4}, QColor(128, 128, 128));
    const QImage darker = overlayed(grey, grey, BlendMode::plusDarker, OverlayAlignment::stretch);
    EXPECT_NEAR(darker.pixelColor(1, 1).red(), 1, 1);
    const QImage red = filled({4, 4}, QColor(255, 0, 0));
    const QImage coloured = overlayed(grey, red, BlendMode::color, OverlayAlignment::stretch);
    const QColor mixed = coloured.pixelColor(1, 1);
    EXPECT_GT(mixed.red(), mixed.green());
    EXPECT_NEAR(0.3 * mixed.red() + 0.59 * mixed.green() + 0.11 * mixed.blue(), 128, 2);
    const QImage luminous = overlayed(red, filled({4, 4}, Qt::white), BlendMode::luminosity, OverlayAlignment::stretch);
    EXPECT_EQ(luminous.pixelColor(1, 1), QColor(Qt::white));
}

TEST(CGImageExtensionTest, FittingScalesIntoTheBoxOrUpToTheMinimum)
{
    struct Case {
        QSize image, box, minimum, expected;
    } cases[] = {
        {{400, 200}, {100, 100}, {0, 0}, {100, 50}},
        {{10, 5}, {100, 100}, {40, 40}, {40, 20}},
        {{50, 50}, {100, 100}, {40, 40}, {50, 50}},
        {{30, 50}, {100, 100}, {40, 40}, {30, 50}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitting(filled(c.image, Qt::red), c.box, c.minimum).size(), c.expected) << c.image.width();
}

TEST(CGImageExtensionTest, ColourImagesAndPixelReading)
{
    EXPECT_FALSE(colorsImage(QColorSpace(), {Qt::red, Qt::green, Qt::blue}, {Qt::red, Qt::green, Qt::blue, Qt::black}));
    const auto columns = colorsImage(QColorSpace(), {Qt::red, Qt::green}, {Qt::blue, Qt::black});
    ASSERT_TRUE(columns);
    EXPECT_EQ(colorAt(*columns, {0, 0}), (RGBAColor{255, 0, 0, 255, true}));
    EXPECT_EQ(colorAt(*columns, {1, 1}), (RGBAColor{0, 0, 0, 255, true}));
    const auto rows = colorsImage(QColorSpace(), {Qt::red, Qt::green, Qt::blue});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), QSize(1, 3));
    EXPECT_EQ(colorAt(*rows, {0, 2}), (RGBAColor{0, 0, 255, 255, true}));

    QImage half = filled({2, 2}, QColor(255, 0, 0));
    half.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    EXPECT_EQ(colorAt(half, {1, 1}), (RGBAColor{0, 0, 0, 0, true}));
    EXPECT_EQ(colorAt(half, {0, 0}), (RGBAColor{255, 0, 0, 255, true}));
    EXPECT_EQ(colorAt(half, {5, 5}), (RGBAColor{0, 0, 0, 0, true}));

    const QGradientStops stops{{0.0, Qt::black}, {1.0, Qt::white}};
    const auto gradient = linearGradient(QColorSpace(), stops, {10, 4}, {0.2, 0}, {0.8, 0});
    ASSERT_TRUE(gradient);
    // Beyond its ends the gradient is not drawn.
    EXPECT_EQ(colorAt(*gradient, {0, 0})->alpha, 0);
    EXPECT_EQ(colorAt(*gradient, {9, 0})->alpha, 0);
    EXPECT_LT(colorAt(*gradient, {3, 0})->red, colorAt(*gradient, {6, 0})->red);
    EXPECT_FALSE(linearGradient(QColorSpace(), stops, {0, 4}, {0, 0}, {1, 0}));
}
