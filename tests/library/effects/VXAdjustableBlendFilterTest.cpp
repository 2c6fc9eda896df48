/*
 * Checks a two-layer blend filter against formulas written out a second time here. The pixel
 * functions supply both the input images and the arguments of the reference blend, so the two
 * sides start from the same half-precision values. A test builds a filter with defaults and two
 * images, overrides single inputs by name, asks for the output image and then inspects its extent
 * or its rendered pixels. The later tests cover which layer is on top, which rectangle comes out,
 * how stretching places the input, and what happens with absent images or unknown mode names.
 */
#include "library/compositing/VXAdjustableBlendFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QFloat16>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using platform::foundation::LogCapture;
using platform::imaging::Image;

using filtertest::half;
using filtertest::sameRect;
using filtertest::solid;

namespace {

using Mixing = std::function<double(double b, double s)>;

// The mixing functions of the separable modes, b the lower layer's straight colour, s the upper's.
double burn(double b, double s)
{
    // The order of the tests decides the corner: b = 1 with s = 0 gives 1, not 0. Both tests also
    // keep the division away from s = 0. For b = 0.62 and s = 0.8 the result is 1 - 0.38 / 0.8 =
    // 0.525; at s = 0.1 the quotient 3.8 is held to 1 and the result is 0.
    return b >= 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s);
}
double dodge(double b, double s)
{
    // Black below stays black even under s = 1, because b is tested first; any other b under s = 1
    // gives 1 without dividing by zero.
    return b <= 0 ? 0 : s >= 1 ? 1 : std::min(1.0, b / (1 - s));
}
double hardLight(double b, double s)
{
    // The upper colour picks the branch, and both branches give b at s = 0.5, so there is no step.
    // Overlay calls this with its arguments swapped, which lets the lower colour pick instead.
    return s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
}

// Holds the 13 modes that work on one channel at a time. The two that need all three channels
// together are handled in mixedColour, which must catch them before it looks here.
const std::map<QString, Mixing> &separableModes()
{
    static const std::map<QString, Mixing> modes = {
        {"sourceOver", [](double, double s) { return s; }},
        {"multiply", [](double b, double s) { return b * s; }},
        {"colorBurn", burn},
        {"linearBurn", [](double b, double s) { return std::max(b + s - 1, 0.0); }},
        {"negativeMultiply", [](double b, double s) { return b + s - b * s; }},
        {"colorDodge", dodge},
        {"linearDodge", [](double b, double s) { return std::min(b + s, 1.0); }},
        {"overlay", [](double b, double s) { return hardLight(s, b); }},
        {"softLight",
         [](double b, double s) {
             // The darkening half: b = 0.5 and s = 0.25 give 0.5 - 0.5 * 0.25 = 0.375. At s = 0.5
             // the factor is 0 and b comes back unchanged.
             if (s <= 0.5)
                 return b - (1 - 2 * s) * b * (1 - b);
             // The polynomial and the square root meet at b = 0.25, where both are 0.5.
             const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
             return b + (2 * s - 1) * (d - b);
         }},
        {"hardLight", hardLight},
        {"vividLight", [](double b, double s) { return s <= 0.5 ? burn(b, 2 * s) : dodge(b, 2 * s - 1); }},
        {"linearLight", [](double b, double s) { return std::clamp(b + 2 * s - 1, 0.0, 1.0); }},
        {"hardMix", [](double b, double s) { return b + s >= 1 ? 1.0 : 0.0; }},
    };
    return modes;
}

// The weights add up to 1, so adding the same amount to each channel raises the result by just
// that amount. setLum relies on this.
double lum(const QVector3D &c)
{
    return 0.3 * c.x() + 0.59 * c.y() + 0.11 * c.z();
}

// Shifts the colour to luminosity l, then pulls channels that left 0..1 back towards the grey of
// the same luminosity, which keeps l. For (0.9, 0.5, 0.1) and l = 0.8 the shift is 0.224 and red
// becomes 1.124; scaling the distance from grey by 0.2 / 0.324 gives about (1, 0.753, 0.506),
// still at 0.8.
QVector3D setLum(QVector3D c, double l)
{
    c += QVector3D(1, 1, 1) * float(l - lum(c));
    const double level = lum(c);
    const double low = std::min({c.x(), c.y(), c.z()}), high = std::max({c.x(), c.y(), c.z()});
    const QVector3D grey{float(level), float(level), float(level)};
    if (low < 0)
        c = grey + (c - grey) * float(level / (level - low));
    if (high > 1)
        c = grey + (c - grey) * float((1 - level) / (high - level));
    return c;
}

// Undoes the premultiplication, since the mixing functions expect straight colour. Zero alpha has
// no colour to recover and gives black instead of a division by zero; the clamp keeps rounding
// from passing on a value outside 0..1.
QVector3D straight(const QVector4D &c)
{
    if (c.w() <= 0)
        return {};
    auto held = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return QVector3D(held(c.x() / c.w()), held(c.y() / c.w()), held(c.z() / c.w()));
}

QVector3D mixedColour(const QString &mode, const QVector3D &b, const QVector3D &s)
{
    // The upper layer's colour at the lower layer's luminosity; the next mode has the roles
    // reversed.
    if (mode == QLatin1String("colorBlend"))
        return setLum(s, lum(b));
    if (mode == QLatin1String("luminosityBlend"))
        return setLum(b, lum(s));
    // A name absent from the table makes at() throw, so a mode added to the filter needs a formula
    // here as well.
    const Mixing &m = separableModes().at(mode);
    return QVector3D(float(m(b.x(), s.x())), float(m(b.y(), s.y())), float(m(b.z(), s.z())));
}

// The full blend of upper over lower, premultiplied, at the intensity.
QVector4D blended(const QString &mode, const QVector4D &upper, const QVector4D &lower, double intensity)
{
    const QVector3D mixed = mixedColour(mode, straight(lower), straight(upper));
    // Three shares of the pixel: upper alone, both together, lower alone. With alphas 0.6 and 0.7
    // they are 0.18, 0.42 and 0.28, which add up to the resulting alpha 0.88. The outer terms use
    // premultiplied colours, so their own alpha is already in them.
    const QVector3D colour = (1 - lower.w()) * upper.toVector3D() + upper.w() * lower.w() * mixed + (1 - upper.w()) * lower.toVector3D();
    const QVector4D full(colour, upper.w() + lower.w() * (1 - upper.w()));
    // Intensity runs from the untouched lower layer at 0 to the full blend at 1, and alpha moves
    // along with the colour: 0.7 towards 0.88 is 0.79 halfway.
    return lower + float(intensity) * (full - lower);
}

// The value as the engine keeps it: half precision.
QVector4D premultiplied(const QVector3D &colour, double alpha)
{
    return QVector4D(half(colour.x() * alpha), half(colour.y() * alpha), half(colour.z() * alpha), half(alpha));
}

// Colour pairs chosen away from the modes' break points (s = 1/2, b + s = 1, b = 1/4).
const QVector3D upperColours[] = {{0.1f, 0.62f, 0.93f}, {0.8f, 0.3f, 0.45f}, {0.93f, 0.1f, 0.3f},
                                  {0.45f, 0.8f, 0.12f}, {0.3f, 0.95f, 0.62f}, {0.62f, 0.42f, 0.8f}};
const QVector3D lowerColours[] = {{0.62f, 0.3f, 0.13f}, {0.12f, 0.83f, 0.93f}, {0.45f, 0.47f, 0.3f},
                                  {0.93f, 0.66f, 0.8f}, {0.3f, 0.1f, 0.62f},  {0.8f, 0.93f, 0.45f}};
// Must equal the length of both colour arrays: it is the width of the test images, and the column
// indexes the arrays directly.
constexpr int pairCount = 6;
// Row 0 opaque over opaque, row 1 translucent over translucent, row 2 translucent over opaque.
const double upperAlphas[] = {1.0, 0.6, 0.35};
// An opaque lower layer removes the share where the upper stands alone, so row 1 is the one that
// exercises all three terms of the blend.
const double lowerAlphas[] = {1.0, 0.7, 1.0};

// The column picks the colour pair and the row the pair of alphas, so every pair meets every alpha
// combination.
QVector4D upperPixel(int column, int row)
{
    return premultiplied(upperColours[column], upperAlphas[row]);
}
QVector4D lowerPixel(int column, int row)
{
    return premultiplied(lowerColours[column], lowerAlphas[row]);
}

// Defaults go in first so that the images, and whatever a test sets afterwards, replace them. The
// background is the lower layer unless the inputs are switched.
std::shared_ptr<VXAdjustableBlendFilter> blendFilter(const Image &input, const Image &background)
{
    auto filter = std::make_shared<VXAdjustableBlendFilter>();
    filter->setDefaults();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    filter->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    return filter;
}

}  // namespace

TEST(VXAdjustableBlendFilter, EveryModeMatchesItsFormulaAtThreeIntensities)
{
    const Image upper = filtertest::workingImage(pairCount, 3, upperPixel);
    const Image lower = filtertest::workingImage(pairCount, 3, lowerPixel);
    const auto names = VXAdjustableBlendFilter::blendModeNames();
    ASSERT_TRUE(names);
    // 13 table entries and the two luminosity modes. A different count stops the test here, before
    // the loop could ask for a mode without a formula.
    ASSERT_EQ(names->size(), 15);
    for (const QString &mode : *names) {
        for (const double intensity : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(mode).arg(intensity).toStdString());
            auto filter = blendFilter(upper, lower);
            filter->setValue(QStringLiteral("inputBlendName"), mode);
            filter->setValue(QStringLiteral("inputIntensity"), intensity);
            const Image output = filter->outputImage();
            // Rendering just the images' own rectangle gives one rendered pixel per input pixel,
            // so column and row mean the same on both sides.
            const QImage rendered = filtertest::renderWorking(output, QRectF(0, 0, pairCount, 3));
            ASSERT_FALSE(rendered.isNull());
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < pairCount; ++column)
                    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row),
                                                       blended(mode, upperPixel(column, row), lowerPixel(column, row), intensity)))
                        << "column " << column << " row " << row;
        }
    }
}

TEST(VXAdjustableBlendFilter, SwitchingMakesTheBackgroundTheUpperLayerAndKeepsTheRectangle)
{
    const Image input = solid(QRectF(0, 0, 4, 4), QColor::fromRgbF(1, 0, 0, 1));
    const Image background = solid(QRectF(0, 0, 8, 8), QColor::fromRgbF(0, 0, 1, 1));
    for (const bool switched : {false, true}) {
        auto filter = blendFilter(input, background);
        filter->setValue(QStringLiteral("inputSwitchImages"), switched);
        const Image output = filter->outputImage();
        // The input's extent holds in both runs, although the larger background is the upper layer
        // in the second.
        EXPECT_EQ(output.extent(), QRectF(0, 0, 4, 4));
        // The point lies inside both images, and both are opaque, so its colour tells which layer
        // is on top.
        const QVector4D pixel = filtertest::pixelOf(filtertest::renderWorking(output, QRectF(1, 1, 1, 1)), 0, 0);
        EXPECT_TRUE(filtertest::nearVector(pixel, switched ? QVector4D(0, 0, 1, 1) : QVector4D(1, 0, 0, 1)));
    }
}

TEST(VXAdjustableBlendFilter, OutputRectangleAndStretchFollowTheExtentChoice)
{
    struct Case {
        const char *what;
        QRectF input, background;
        int useExtent;
        bool stretch;
        QRectF expected;
    };
    // The extent choice is 0 for the input, 1 for the background and 2 for the union, here 0 to
    // 150 on both axes. In the last case the input is scaled by 4 across and by 2 up.
    const Case cases[] = {
        {"input's", {0, 0, 100, 100}, {50, 50, 100, 100}, 0, false, {0, 0, 100, 100}},
        {"background's", {0, 0, 100, 100}, {50, 50, 100, 100}, 1, false, {50, 50, 100, 100}},
        {"union", {0, 0, 100, 100}, {50, 50, 100, 100}, 2, false, {0, 0, 150, 150}},
        {"stretched to the background", {0, 0, 50, 50}, {0, 0, 200, 100}, 1, true, {0, 0, 200, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto filter = blendFilter(solid(c.input, Qt::red), solid(c.background, Qt::blue));
        filter->setValue(QStringLiteral("inputUseExtent"), c.useExtent);
        filter->setValue(QStringLiteral("inputStretchToFit"), c.stretch);
        EXPECT_TRUE(sameRect(filter->outputImage().extent(), c.expected));
    }
}

// Stretching scales about the origin: an input at (10, 10) of half the background's size lands
// on (20, 20, 100, 100), not on the background's corner.
TEST(VXAdjustableBlendFilter, StretchingScalesAboutTheOrigin)
{
    // The scale is 100 / 50 = 2, so the input's corner goes from 10 to 20 and its far edge from 60
    // to 120; the background's extent cuts it at 100.
    auto filter = blendFilter(solid(QRectF(10, 10, 50, 50), QColor::fromRgbF(1, 0, 0, 1)),
                              solid(QRectF(0, 0, 100, 100), QColor::fromRgbF(0, 0, 1, 1)));
    filter->setValue(QStringLiteral("inputUseExtent"), 1);
    filter->setValue(QStringLiteral("inputStretchToFit"), true);
    const Image output = filter->outputImage();
    const QImage rendered = filtertest::renderWorking(output, QRectF(0, 0, 100, 100));
    // Rows count from the top: y = 100 - row - 0.5.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 15, 84), QVector4D(0, 0, 1, 1)));   // (15.5, 15.5)
    // The pair of points straddles the corner at 20: had the scaled input started at the
    // background's corner, the first would be red too.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 25, 74), QVector4D(1, 0, 0, 1)));   // (25.5, 25.5)
}

TEST(VXAdjustableBlendFilter, MissingImagesAndUnknownNames)
{
    const Image input = solid(QRectF(0, 0, 4, 4), Qt::red);
    auto filter = std::make_shared<VXAdjustableBlendFilter>();
    // This call is also the setup for the value checks below, because asking for the output fills
    // in the unset inputs even when there is no image.
    EXPECT_TRUE(filter->outputImage().isNull());
    // Without setDefaults the render stores what it used.
    EXPECT_EQ(filter->value(QStringLiteral("inputBlendName")).toString(), QStringLiteral("sourceOver"));
    EXPECT_EQ(filter->value(QStringLiteral("inputIntensity")).toDouble(), 1.0);
    EXPECT_EQ(filter->value(QStringLiteral("inputUseExtent")).toInt(), 0);
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    // Without a background the input passes through as the very same node, with nothing wrapped
    // around it.
    EXPECT_EQ(filter->outputImage().node(), input.node());

    filter->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(solid(QRectF(0, 0, 4, 4), Qt::blue)));
    filter->setValue(QStringLiteral("inputBlendName"), QStringLiteral("Multiply"));
    // The warning comes on each render, not just the first. A fresh capture per round keeps the
    // count at one, and the image is still produced.
    for (int render = 0; render < 2; ++render) {
        LogCapture log;
        const Image output = filter->outputImage();
        EXPECT_FALSE(output.isNull());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Adjustable Blend could not find blend 'Multiply'")));
    }
}

TEST(VXAdjustableBlendFilter, ModeNamesAreVerifiedExactlyAndOfferedAsChoices)
{
    // Matching is case-sensitive, and a null name falls back just like an unknown one.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("hardMix"), QStringLiteral("hardMix")},
        {QStringLiteral("negativeMultiply"), QStringLiteral("negativeMultiply")},
        {QStringLiteral("Multiply"), QStringLiteral("sourceOver")},
        {QString(), QStringLiteral("sourceOver")},
        {QStringLiteral("dissolve"), QStringLiteral("sourceOver")},
    };
    for (const auto &[given, verified] : cases)
        EXPECT_EQ(VXAdjustableBlendFilter::verifiedBlendMode(given), verified) << given.toStdString();
    VXAdjustableBlendFilter filter;
    EXPECT_EQ(filter.attributesForKey(QStringLiteral("inputBlendName")).value(platform::imaging::attribute::Choices).toStringList(),
              *VXAdjustableBlendFilter::blendModeNames());
    // The expected list does not contain inputUseExtent, although that input can be set and read
    // by name.
    EXPECT_EQ(filter.inputKeys(), (QStringList{"inputImage", "inputBackgroundImage", "inputIntensity", "inputBlendName",
                                               "inputSwitchImages", "inputStretchToFit"}));
}
