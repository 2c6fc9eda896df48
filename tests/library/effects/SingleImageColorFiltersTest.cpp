#include "library/filters/HueAndColorStrings.h"
#include "library/filters/VXColorMultiplyFilter.h"
#include "library/filters/VXDimmedBWFilter.h"
#include "library/filters/VXKeepColorFilter.h"
#include "library/filters/VXReplaceColorFilter.h"
#include "library/filters/VXRotateColorFilter.h"
#include "library/filters/VXSRGBConversionFilter.h"

#include "FilterRendering.h"

#include "platform/imaging/Filter.h"
#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QFloat16>
#include <QVector3D>

#include <cmath>
#include <functional>

using platform::imaging::Image;
namespace colour = platform::imaging::colour;

using filtertest::half;

namespace {

// Ramp of 24 hues across; rows: vivid, pale and dark colours, opaque, then the same half covered.
constexpr int hueSteps = 24;
constexpr int rows = 6;
QVector3D encodedRampColour(int column, int row)
{
    const double saturation[] = {0.85, 0.3, 0.7};
    const double value[] = {0.9, 0.8, 0.35};
    const platform::foundation::Color made =
        QVXExtension::colorForHSV({double(column) / hueSteps + 0.01, saturation[row % 3], value[row % 3]});
    return QVector3D(float(made.red()), float(made.green()), float(made.blue()));
}

// Working-space pixels as the engine keeps them (half precision).
QVector4D workingFromEncoded(const QVector3D &encoded, double alpha)
{
    QVector4D pixel(0, 0, 0, half(alpha));
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = half(colour::linearFromSrgb(std::clamp(double(encoded[channel]), 0.0, 1.0)) * alpha);
    return pixel;
}

QVector4D rampPixel(int column, int row)
{
    return workingFromEncoded(encodedRampColour(column, row), row < 3 ? 1.0 : 0.5);
}

QVector3D straightLinear(const QVector4D &pixel)
{
    return pixel.w() > 0 ? pixel.toVector3D() / pixel.w() : QVector3D();
}

QVector3D encodedOf(const QVector4D &pixel)
{
    const QVector3D c = straightLinear(pixel);
    return QVector3D(float(colour::srgbFromLinear(c.x())), float(colour::srgbFromLinear(c.y())), float(colour::srgbFromLinear(c.z())));
}

// Premultiplied linear from a straight encoded colour, at full precision.
QVector4D exactWorking(const QVector3D &encoded, double alpha)
{
    QVector4D pixel(0, 0, 0, float(alpha));
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = float(colour::linearFromSrgb(std::clamp(double(encoded[channel]), 0.0, 1.0)) * alpha);
    return pixel;
}

QVXExtension::ColorTriple hsvOf(const QVector3D &encoded)
{
    auto held = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    return QVXExtension::hsv(platform::foundation::Color::calibratedRGB(held(encoded.x()), held(encoded.y()), held(encoded.z()), 1));
}

QVector3D rgbOf(const QVXExtension::ColorTriple &hsv)
{
    const platform::foundation::Color made = QVXExtension::colorForHSV(hsv);
    return QVector3D(float(made.red()), float(made.green()), float(made.blue()));
}

double hueDistance(double a, double b)
{
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

double keptShare(double hue, double kept, double intensity)
{
    return std::clamp(1 - hueDistance(hue, kept) / std::max(intensity / 2, 1e-5), 0.0, 1.0);
}

QVector3D luminanceGrey(const QVector3D &c)
{
    const float y = 0.2126f * c.x() + 0.7152f * c.y() + 0.0722f * c.z();
    return QVector3D(y, y, y);
}

struct ColourCase {
    const char *what;
    std::function<std::shared_ptr<VXFilter>()> filter;
    std::function<QVector4D(const QVector4D &)> expected;
};

void expectRampMatches(const ColourCase &c)
{
    SCOPED_TRACE(c.what);
    const Image ramp = filtertest::workingImage(hueSteps, rows, rampPixel);
    auto filter = c.filter();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(ramp));
    const Image output = filter->outputImage();
    ASSERT_EQ(output.extent(), ramp.extent());
    filtertest::saveScreenshot(QStringLiteral("colour-ramp-%1").arg(QString::fromLatin1(c.what).replace(u' ', u'-')), output,
                               output.extent());
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    int wrong = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < hueSteps; ++column) {
            const auto verdict = filtertest::nearVector(filtertest::pixelOf(rendered, column, row), c.expected(rampPixel(column, row)));
            if (!verdict && ++wrong <= 3)
                ADD_FAILURE() << "column " << column << " row " << row << ": " << verdict.message();
        }
    }
    EXPECT_EQ(wrong, 0);
}

template <class FilterClass>
std::function<std::shared_ptr<VXFilter>()> made(const QVariantMap &inputs = {})
{
    return [inputs] {
        auto filter = std::make_shared<FilterClass>();
        filter->setDefaults();
        for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
            filter->setValue(input.key(), input.value());
        return filter;
    };
}

}  // namespace

TEST(SingleImageColorFilters, ColourRampsFollowTheStatedFormulas)
{
    const QColor tint = QColor::fromRgbF(0.55f, 0.7f, 1.0f, 1.0f);
    const platform::foundation::Color source = platform::foundation::Color::calibratedRGB(1, 0.2, 0.1, 1);
    const platform::foundation::Color target = platform::foundation::Color::calibratedRGB(0.1, 0.3, 0.9, 0.8);
    const ColourCase cases[] = {
        {"dimmed black and white", made<VXDimmedBWFilter>({{"inputBrightness", 0.6}}),
         [](const QVector4D &p) { return QVector4D(luminanceGrey(straightLinear(p)) * 0.6f * p.w(), p.w()); }},
        {"hue turned a quarter", made<VXRotateColorFilter>({{"inputAngle", 0.25}}),
         [](const QVector4D &p) {
             auto hsv = hsvOf(encodedOf(p));
             hsv[0] = std::fmod(hsv[0] + 0.25, 1.0);
             return exactWorking(rgbOf(hsv), p.w());
         }},
        {"red kept", made<VXKeepColorFilter>({{"inputIntensity", 0.4}}),
         [](const QVector4D &p) {
             const QVector3D e = encodedOf(p);
             const float w = float(keptShare(hsvOf(e)[0], 0, 0.4));
             return exactWorking(luminanceGrey(e) + w * (e - luminanceGrey(e)), p.w());
         }},
        {"red replaced by blue",
         made<VXReplaceColorFilter>({{"inputColor", QVariant::fromValue(source)}, {"inputTargetColor", QVariant::fromValue(target)}, {"inputIntensity", 0.5}}),
         [source, target](const QVector4D &p) {
             const QVector3D e = encodedOf(p);
             const auto hsv = hsvOf(e), from = QVXExtension::hsv(source), to = QVXExtension::hsv(target);
             const QVector2D ratios = VXReplaceColorFilter::ratios(source, target);
             const double w = keptShare(hsv[0], from[0], 0.5);
             const QVector3D moved = rgbOf({std::fmod(hsv[0] - from[0] + to[0] + 1, 1.0), std::clamp(hsv[1] * ratios.x(), 0.0, 1.0),
                                            std::clamp(hsv[2] * ratios.y(), 0.0, 1.0)});
             const QVector4D straight = QVector4D(e, p.w()) + float(w) * (QVector4D(moved, float(p.w() * target.alpha())) - QVector4D(e, p.w()));
             return exactWorking(straight.toVector3D(), straight.w());
         }},
        {"tinted", made<VXColorMultiplyFilter>(), [tint](const QVector4D &p) { return p * colour::working(tint); }},
    };
    for (const ColourCase &c : cases)
        expectRampMatches(c);
}

TEST(SingleImageColorFilters, RendersStoreTheDefaultsOfAbsentInputsAndNeedAnImage)
{
    struct Case {
        std::shared_ptr<VXFilter> filter;
        QVariantMap stored;
    };
    const Case cases[] = {
        {std::make_shared<VXDimmedBWFilter>(), {{"inputBrightness", 0.6}}},
        {std::make_shared<VXRotateColorFilter>(), {{"inputAngle", 0.5}}},
        {std::make_shared<VXKeepColorFilter>(), {{"inputColor", QColor::fromRgbF(1, 0, 0, 1)}, {"inputIntensity", 0.4}}},
        {std::make_shared<VXReplaceColorFilter>(),
         {{"inputColor", QColor::fromRgbF(1, 0, 0, 1)}, {"inputTargetColor", QColor::fromRgbF(0, 1, 0, 1)}, {"inputIntensity", 0.4}}},
        {std::make_shared<VXColorMultiplyFilter>(), {{"inputColor", QColor::fromRgbF(0.55f, 0.7f, 1.0f, 1.0f)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter->name().toStdString());
        EXPECT_TRUE(c.filter->outputImage().isNull());
        for (auto entry = c.stored.cbegin(); entry != c.stored.cend(); ++entry)
            EXPECT_EQ(c.filter->value(entry.key()), entry.value()) << entry.key().toStdString();
    }
}

TEST(SingleImageColorFilters, ReplaceRatiosDivideByAtLeastAHundredth)
{
    const QVector2D fromBlack = VXReplaceColorFilter::ratios(platform::foundation::Color::calibratedRGB(0, 0, 0, 1),
                                                               platform::foundation::Color::calibratedRGB(0, 1, 0, 1));
    EXPECT_NEAR(fromBlack.x(), 100, 1e-4);
    EXPECT_NEAR(fromBlack.y(), 100, 1e-4);
    const QVector2D halfway = VXReplaceColorFilter::ratios(platform::foundation::Color::calibratedRGB(1, 0.5, 0.5, 1),
                                                            platform::foundation::Color::calibratedRGB(0, 0.5, 0, 1));
    EXPECT_NEAR(halfway.x(), 2.0, 1e-4);
    EXPECT_NEAR(halfway.y(), 0.5, 1e-4);
}

TEST(SingleImageColorFilters, SharedDimmedFilterIsOneInstanceWithItsDefault)
{
    VXDimmedBWFilter &shared = VXDimmedBWFilter::sharedDimmedBWFilter();
    EXPECT_EQ(&shared, &VXDimmedBWFilter::sharedDimmedBWFilter());
    EXPECT_EQ(shared.value(QStringLiteral("inputBrightness")).toDouble(), 0.6);
}

namespace {

// The recipe's extent rendered with the processor path or the device's, and the passes drawn.
QImage colourRenderedWith(bool processor, const std::function<Image()> &recipe, int *passes)
{
    const imagingtest::PathChosen path(processor);
    const Image image = recipe();
    const QRect pixels = image.extent().toAlignedRect();
    platform::imaging::Renderer renderer;
    QImage bitmap(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (!renderer.renderInto(image.node(), pixels, bitmap))
        bitmap = QImage();
    *passes = renderer.passCount();
    return bitmap;
}

Image filtered(const std::shared_ptr<platform::imaging::Filter> &filter, const Image &input,
               const QVariantMap &settings = {})
{
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        filter->setValue(setting.key(), setting.value());
    return filter->outputImage();
}

Image blackAndWhite(const Image &input, double brightness)
{
    return filtered(std::make_shared<VXDimmedBWFilter>(), input, {{QStringLiteral("inputBrightness"), brightness}});
}

Image exposed(const Image &input, double ev)
{
    return filtered(platform::imaging::Filter::make(QStringLiteral("CIExposureAdjust")), input, {{QStringLiteral("inputEV"), ev}});
}

Image converted(const Image &input, bool toRGB)
{
    auto conversion = std::make_shared<VXSRGBConversionFilter>();
    conversion->setToRGB(toRGB);
    return filtered(conversion, input);
}

}  // namespace

// The colour changes that read each pixel alone (brightness, black and white, the sRGB curve both
// ways), one or more under a blur the processor draws, are made on the processor to the pixels
// the blur reads, with no pass of their own, as the device makes them: on opaque, translucent
// and float pixels, with values beyond white, at transparent borders and at an edge that cuts
// pixels. Under no processor stage, the processor works them out too, with the rest of the recipe:
// no pass at all.
TEST(SingleImageColorFilters, ChangeColoursOnTheProcessorAsOnTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image opaque = Image::fromBitmap(imagingtest::grainyStripes(700, 500));
    const Image translucent = Image::fromBitmap(imagingtest::fadedToTheRight(imagingtest::grainyStripes(500, 300), 250, 0));
    const Image floats = Image::fromBitmap(
        imagingtest::fadedToTheRight(imagingtest::grainyStripes(300, 200), 255, 60).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    const auto blurred = [](const Image &input) {
        return filtered(platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur")), input, {{QStringLiteral("inputRadius"), 3.0}});
    };
    const QTransform fraction = QTransform::fromTranslate(10.75, 7.75);
    const struct {
        const char *name;
        std::function<Image()> recipe;
        bool underABlur = true;
    } cases[] = {
        {"brighter, opaque", [&] { return blurred(exposed(opaque, 0.5)); }},
        {"darker, translucent", [&] { return blurred(exposed(translucent, -1.3)); }},
        {"black and white, opaque", [&] { return blurred(blackAndWhite(opaque, 0.6)); }},
        {"black and white at full brightness, translucent", [&] { return blurred(blackAndWhite(translucent, 1)); }},
        {"encoded, floats", [&] { return blurred(converted(floats, false)); }},
        {"decoded, translucent", [&] { return blurred(converted(translucent, true)); }},
        {"brighter, black and white and encoded, beyond white", [&] { return blurred(converted(blackAndWhite(exposed(floats, 2), 1), false)); }},
        {"brighter beyond white, encoded, then darker", [&] { return blurred(exposed(converted(exposed(floats, 2), false), -1.5)); }},
        {"moved by a fraction, brighter", [&] { return blurred(exposed(translucent.transformed(fraction), 0.7)); }},
        {"moved by a fraction, brighter and black and white",
         [&] { return blurred(blackAndWhite(exposed(translucent.transformed(fraction), 0.7), 0.8)); }},
        {"brighter and black and white, under no blur", [&] { return blackAndWhite(exposed(opaque, 0.5), 0.6); }, false},
    };
    for (const auto &test : cases) {
        int devicePasses = 0, processorPasses = 0;
        const QImage expected = colourRenderedWith(false, test.recipe, &devicePasses);
        const QImage actual = colourRenderedWith(true, test.recipe, &processorPasses);
        ASSERT_FALSE(expected.isNull()) << test.name;
        ASSERT_FALSE(actual.isNull()) << test.name;
        EXPECT_EQ(actual.size(), expected.size()) << test.name;
        EXPECT_LE(imagingtest::largestDifference(actual, expected), 1) << test.name;
        if (test.underABlur)
            EXPECT_LT(processorPasses, devicePasses) << test.name;
        else
            EXPECT_EQ(processorPasses, 0) << test.name;
    }
}
