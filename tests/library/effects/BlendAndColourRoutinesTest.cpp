#include "library/filters/GradientLookupImage.h"
#include "library/filters/HueAndColorStrings.h"
#include "library/filters/VXFilter.h"
#include "library/filters/VXGradientMapFilter.h"
#include "library/filters/VXGradientMultiplyFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/Color.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/ProcessorKernel.h"
#include "ProcessorRoutineCases.h"
#include "support/ProcessorKernelCheck.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QVector2D>

using platform::foundation::Color;
using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::ProcessorKernels;
using platform::imaging::Sampler;
using platform::imaging::SamplerOptions;

// Each processor routine of the blend, mask, combine, overlay and colour kernels gives what the
// routine's device pass gives, within a level, over pictures as the filters hand them over:
// opaque, translucent and shaped photos, exact ramps through every branch of a formula, edges
// between pixels and the transparent space around the pictures.
namespace {

::testing::AssertionResult matchesDevice(const QString &className, const QString &name, const QList<Kernel::Argument> &arguments,
                                         const QRect &rect)
{
    const auto kernel = routinecases::kernelOf(qPrintable(className), qPrintable(name));
    if (!kernel)
        return ::testing::AssertionFailure() << "no kernel " << name.toStdString();
    return imagingtest::processorMatchesDevice(*kernel, ProcessorKernels::find(className, name), arguments, rect, 1);
}

// Working-space pixels (premultiplied linear) from a function of (column, row), each value one
// that a half float holds: the device keeps float pictures in half floats, and a processor
// routine reads them as the device's pass does only where nothing was lost on the way.
Image halfFloatImage(int width, int height, const std::function<QVector4D(int, int)> &pixel)
{
    return filtertest::workingImage(width, height, [&pixel](int column, int row) {
        const QVector4D value = pixel(column, row);
        return QVector4D(filtertest::half(value.x()), filtertest::half(value.y()), filtertest::half(value.z()),
                         filtertest::half(value.w()));
    });
}

Image placed(const Image &image, double x, double y)
{
    return image.transformed(QTransform::fromTranslate(x, y));
}

// An 8-bit bitmap decoded into the working space, as float pixels: a picture as an earlier stage
// of a chain hands it over. (The device decodes opaque 8-bit bitmaps itself, by a curve a little
// apart from the exact one.)
Image inWorkingSpace(const QImage &bitmap)
{
    const QImage straight = bitmap.convertToFormat(QImage::Format_ARGB32);
    return halfFloatImage(straight.width(), straight.height(), [&straight](int column, int row) {
        const QRgb pixel = straight.pixel(column, row);
        const float alpha = float(qAlpha(pixel)) / 255.0f;
        auto linear = [alpha](int level) { return float(platform::imaging::colour::linearFromSrgb(level / 255.0)) * alpha; };
        return QVector4D(linear(qRed(pixel)), linear(qGreen(pixel)), linear(qBlue(pixel)), alpha);
    });
}

// An opaque photo-like picture: stripes with grain.
Image opaquePhoto(int width, int height)
{
    return inWorkingSpace(imagingtest::grainyStripes(width, height));
}

// The photo fading from opaque at the left to nearly transparent at the right.
Image translucentPhoto(int width, int height)
{
    return inWorkingSpace(imagingtest::fadedToTheRight(imagingtest::grainyStripes(width, height), 255, 30));
}

// A soft-edged disc of colours on a transparent ground.
Image shapedPicture(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient colours(0, 0, width, height);
    colours.setColorAt(0, QColor(250, 40, 20, 255));
    colours.setColorAt(0.5, QColor(30, 200, 90, 170));
    colours.setColorAt(1, QColor(20, 60, 240, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours);
    painter.drawEllipse(QRectF(2.5, 1.5, width - 5.0, height - 3.0));
    painter.end();
    return inWorkingSpace(bitmap);
}

// Straight colours running through 0, 1/2 and 1 along each axis (so through every branch of
// the blend modes), premultiplied by an alpha that is opaque, translucent or absent by region.
Image upperRamp()
{
    return halfFloatImage(33, 29, [](int column, int row) {
        const float alpha = column >= 28 ? 0.0f : row < 14 ? 1.0f : 0.2f + 0.8f * float(column) / 27.0f;
        const QVector4D straight(float(column) / 32.0f, float(row) / 28.0f, float((column + 2 * row) % 9) / 8.0f, 1.0f);
        return QVector4D(straight.toVector3D() * alpha, alpha);
    });
}

Image lowerRamp()
{
    return halfFloatImage(33, 29, [](int column, int row) {
        const float alpha = column < 11 ? 1.0f : column < 22 ? 0.6f : float(row) / 28.0f;
        const QVector4D straight(float(row) / 28.0f, float((3 * column + row) % 11) / 10.0f, 1.0f - float(column) / 32.0f, 1.0f);
        return QVector4D(straight.toVector3D() * alpha, alpha);
    });
}

// A picture as wide as a gradient lookup and more, so that a rectangle over it covers all of
// the lookup the device holds. Its tones run from black to white along its width, each on the
// centre of a texel of the lookup (never between two, where the device may take either) but for
// the ends, where the lookup's edge colour lies on both sides: greys, and colours of the same
// luminance to either side; opaque, translucent and transparent rows.
Image tonesAcrossTheLookup()
{
    return halfFloatImage(GradientLookupImage::width + 16, 12, [](int column, int row) {
        // Black before the tones, white after them.
        const int texel = column - 8;
        const double tone = texel < 0                              ? 0.0
                            : texel >= GradientLookupImage::width ? 1.0
                                                                  : (texel + 0.5) / GradientLookupImage::width;
        const auto luminance = float(platform::imaging::colour::linearFromSrgb(tone));
        // Directions in which the luminance does not change.
        const QVector3D towardsRed(0.7152f, -0.2126f, 0.0f), towardsGreen(0.0f, 0.0722f, -0.7152f);
        QVector3D colour(luminance, luminance, luminance);
        if (row % 3 == 1)
            colour += 0.9f * std::min((1 - luminance) / 0.7152f, luminance / 0.2126f) * towardsRed;
        else if (row % 3 == 2)
            colour += 0.9f * std::min((1 - luminance) / 0.0722f, luminance / 0.7152f) * towardsGreen;
        const float alpha = row < 6 ? 1.0f : row < 10 ? 0.45f : 0.0f;
        return QVector4D(colour * alpha, alpha);
    });
}

QStringList routineNames(const QString &className)
{
    const auto filter = std::dynamic_pointer_cast<VXFilter>(VXFilter::instanceOfClass(className));
    return filter ? filter->kernelNames() : QStringList();
}

}  // namespace

TEST(BlendAndColourRoutines, EveryBlendModeMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    struct Layers {
        const char *what;
        Image upper;
        Image lower;
        QRect rect;
    };
    const Layers layers[] = {
        {"ramps through every branch", upperRamp(), lowerRamp(), QRect(-2, -2, 37, 33)},
        {"a translucent photo over an opaque one, apart by a fraction", placed(translucentPhoto(40, 30), 3.5, -2.25),
         opaquePhoto(44, 34), QRect(0, 0, 44, 34)},
        {"a shaped picture over a translucent photo", placed(shapedPicture(36, 30), -4, 5), translucentPhoto(40, 32),
         QRect(-6, -2, 48, 40)},
        {"an opaque photo over a shaped picture, apart by a fraction", placed(opaquePhoto(30, 24), 5.25, 3.5),
         shapedPicture(40, 34), QRect(-2, -2, 44, 38)},
    };
    const QStringList modes = routineNames(QStringLiteral("VXAdjustableBlendFilter"));
    ASSERT_EQ(modes.size(), 16);
    for (const QString &mode : modes) {
        for (const Layers &pair : layers) {
            for (const double intensity : {1.0, 0.35, 1.6}) {
                SCOPED_TRACE(testing::Message() << mode.toStdString() << ", " << pair.what << ", intensity " << intensity);
                EXPECT_TRUE(matchesDevice(QStringLiteral("VXAdjustableBlendFilter"), mode,
                                          {Sampler(pair.upper), Sampler(pair.lower), intensity}, pair.rect));
            }
        }
    }
}

TEST(BlendAndColourRoutines, CombinedShadesMatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    struct Case {
        const char *what;
        Image first;
        Image second;
        double firstStrength;
        double secondStrength;
    };
    const Case cases[] = {
        {"two translucent shades", translucentPhoto(40, 30), placed(shapedPicture(30, 26), 6, 2), 0.7, 0.4},
        {"ramps at full strength", lowerRamp(), upperRamp(), 1.0, 1.0},
        {"an opaque shade left out", opaquePhoto(36, 30), placed(translucentPhoto(24, 20), 4.5, 3.5), 0.0, 0.55},
    };
    const QStringList modes = routineNames(QStringLiteral("VXCombineFilter"));
    ASSERT_EQ(modes.size(), 3);
    for (const QString &mode : modes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << mode.toStdString() << ", " << c.what);
            // The filter combines over the first shade's extent; a little more shows its edges.
            const QRect rect = c.first.extent().toAlignedRect().adjusted(-2, -2, 2, 2);
            EXPECT_TRUE(matchesDevice(QStringLiteral("VXCombineFilter"), mode,
                                      {Sampler(c.first), Sampler(c.second), c.firstStrength, c.secondStrength}, rect));
        }
    }
}

TEST(BlendAndColourRoutines, MaskedBlendMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    struct Case {
        const char *what;
        Image background;
        Image image;
        Image mask;
    };
    const Case cases[] = {
        {"a shaped mask between two photos", opaquePhoto(40, 30), placed(translucentPhoto(36, 28), 2, 1), shapedPicture(40, 30)},
        {"a ramp mask, the pictures apart by fractions", placed(shapedPicture(30, 30), -3.5, 0), lowerRamp(),
         placed(upperRamp(), 1.25, 2.5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The bounds as the filter takes them: the union of the three extents.
        const QRectF united = c.background.extent().united(c.image.extent()).united(c.mask.extent());
        const QVector4D bounds(float(united.left()), float(united.top()), float(united.right()), float(united.bottom()));
        EXPECT_TRUE(matchesDevice(QStringLiteral("VXBlendWithMaskFilter"), QStringLiteral("blendWithMask"),
                                  {Sampler(c.background), Sampler(c.image), Sampler(c.mask), bounds},
                                  united.toAlignedRect().adjusted(-3, -3, 3, 3)));
    }
}

TEST(BlendAndColourRoutines, CombinedMasksMatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    struct Case {
        const char *what;
        Image external;
        Image internal;
        QVector2D corner;
        double scale;
    };
    const Case cases[] = {
        {"square corners, unscaled", translucentPhoto(48, 36), placed(shapedPicture(40, 28), 4, 4), QVector2D(0, 0), 1.0},
        {"round corners, enlarged", opaquePhoto(48, 36), placed(opaquePhoto(40, 30), 3, 2), QVector2D(9, 6), 1.15},
        {"wide corners, shrunk", shapedPicture(48, 36), placed(translucentPhoto(44, 32), 2, 2), QVector2D(16, 16), 0.8},
        {"a ramp inside a photo", opaquePhoto(40, 34), placed(upperRamp(), 3.5, 2.5), QVector2D(5, 11), 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The filter's output covers the external mask; a little more shows its edges. Every
        // internal mask lies within, so that the device holds all of it.
        const QRect rect = c.external.extent().toAlignedRect().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(matchesDevice(QStringLiteral("VXCombineMaskFilter"), QStringLiteral("combineMasks"),
                                  {Sampler(c.external), Sampler(c.internal), c.corner, c.scale, QVector2D(1, 1)}, rect));
    }
}

TEST(BlendAndColourRoutines, PatternOverlayMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    struct Case {
        const char *what;
        Image background;
        Image pattern;
        double rotation;
    };
    const Case cases[] = {
        {"an opaque tile over a translucent photo", translucentPhoto(40, 30), opaquePhoto(9, 7), 0},
        {"a shaped tile turned over a shaped picture", shapedPicture(44, 36), shapedPicture(12, 10), 30},
        {"a translucent tile turned over an opaque photo", opaquePhoto(40, 32), translucentPhoto(11, 8), -75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The pattern tiled and turned as the filter does it.
        const auto tile = platform::imaging::Filter::make(QStringLiteral("CIAffineTile"));
        ASSERT_TRUE(tile);
        tile->setValue(VXFilter::imageKey, QVariant::fromValue(c.pattern));
        tile->setValue(QStringLiteral("inputTransform"), QTransform().rotate(c.rotation));
        const Image tiled = tile->outputImage();
        ASSERT_FALSE(tiled.isNull());
        const QRect rect = c.background.extent().toAlignedRect().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(matchesDevice(QStringLiteral("VXImageOverlayFilter"), QStringLiteral("overlayPattern"),
                                  {Sampler(c.background), Sampler(tiled)}, rect));
    }
}

TEST(BlendAndColourRoutines, TintsMatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image pictures[] = {opaquePhoto(40, 30), placed(translucentPhoto(36, 28), 1.5, -0.5), shapedPicture(34, 30)};
    const QColor tints[] = {QColor::fromRgbF(0.55f, 0.7f, 1.0f, 1.0f), QColor::fromRgbF(1.0f, 0.2f, 0.1f, 0.5f),
                            QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f)};
    for (const Image &picture : pictures) {
        for (const QColor &tint : tints) {
            SCOPED_TRACE(tint.name(QColor::HexArgb).toStdString());
            EXPECT_TRUE(matchesDevice(QStringLiteral("VXColorMultiplyFilter"), QStringLiteral("multiplyByColour"),
                                      {Sampler(picture), tint}, picture.extent().toAlignedRect().adjusted(-2, -2, 2, 2)));
        }
    }
}

TEST(BlendAndColourRoutines, DimmedBlackAndWhiteMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image pictures[] = {opaquePhoto(40, 30), placed(translucentPhoto(36, 28), 1.5, -0.5), shapedPicture(34, 30),
                              upperRamp()};
    for (const Image &picture : pictures) {
        for (const double brightness : {0.6, 1.0, 0.15, 1.4}) {
            SCOPED_TRACE(testing::Message() << "brightness " << brightness);
            EXPECT_TRUE(matchesDevice(QStringLiteral("VXDimmedBWFilter"), QStringLiteral("dimmedBlackAndWhite"),
                                      {Sampler(picture), brightness}, picture.extent().toAlignedRect().adjusted(-2, -2, 2, 2)));
        }
    }
}

TEST(BlendAndColourRoutines, GradientMapMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image picture = placed(tonesAcrossTheLookup(), -8, -5);
    const platform::foundation::GradientStops gradients[] = {
        VXGradientMapFilter::defaultGradient(),
        {{0.0, Color::calibratedRGB(0.2, 0, 0.4, 1)},
         {0.3, Color::calibratedRGB(0.9, 0.3, 0.1, 0.6)},
         {1.0, Color::calibratedRGB(1, 0.95, 0.6, 1)}},
    };
    const Color colours[] = {VXGradientMapFilter::defaultColour(), Color::calibratedRGB(0.95, 0.8, 0.6, 1),
                             Color::calibratedRGB(0.1, 0.2, 0.45, 1)};
    // The lookup read as the filter reads it: nearest, its edge colours beyond it.
    SamplerOptions lookupOptions;
    lookupOptions.wrap = SamplerOptions::Wrap::Clamp;
    lookupOptions.filter = SamplerOptions::Filter::Nearest;
    for (const auto &gradient : gradients) {
        const Image lookup = GradientLookupImage::render(gradient);
        ASSERT_FALSE(lookup.isNull());
        for (const Color &colour : colours) {
            SCOPED_TRACE(QVXExtension::stringRepresentation(colour).toStdString());
            EXPECT_TRUE(matchesDevice(QStringLiteral("VXGradientMapFilter"), QStringLiteral("gradientMap"),
                                      {Sampler(picture), Sampler(lookup, lookupOptions),
                                       VXGradientMapFilter::adjustmentFor(colour)},
                                      picture.extent().toAlignedRect().adjusted(-2, -2, 2, 2)));
        }
    }
}

TEST(BlendAndColourRoutines, GradientMultiplyMatchesTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image pictures[] = {opaquePhoto(40, 30), placed(translucentPhoto(36, 28), 2.5, 1), shapedPicture(34, 30)};
    const platform::foundation::GradientStops gradients[] = {
        VXGradientMultiplyFilter::defaultGradient(),
        {{0.0, Color::calibratedRGB(1, 0.4, 0.1, 1)},
         {0.6, Color::calibratedRGB(0.2, 0.5, 0.9, 0.5)},
         {1.0, Color::calibratedRGB(1, 1, 1, 1)}},
    };
    for (const auto &gradient : gradients) {
        const Image lookup = GradientLookupImage::render(gradient);
        ASSERT_FALSE(lookup.isNull());
        for (const Image &picture : pictures) {
            for (const double angle : {0.0, 35.0, 135.0, -90.0}) {
                SCOPED_TRACE(testing::Message() << "angle " << angle);
                // The lookup laid across the picture and extended endlessly, as the filter does it.
                const auto clamp = platform::imaging::Filter::make(QStringLiteral("CIAffineClamp"));
                ASSERT_TRUE(clamp);
                clamp->setValue(VXFilter::imageKey, QVariant::fromValue(lookup));
                clamp->setValue(QStringLiteral("inputTransform"),
                                QVariant::fromValue(VXGradientMultiplyFilter::lookupTransform(picture.extent(), angle)));
                EXPECT_TRUE(matchesDevice(QStringLiteral("VXGradientMultiplyFilter"), QStringLiteral("gradientMultiply"),
                                          {Sampler(picture), Sampler(clamp->outputImage())},
                                          picture.extent().toAlignedRect().adjusted(-2, -2, 2, 2)));
            }
        }
    }
}

