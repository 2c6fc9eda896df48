/*
 * Checks the gradient map and gradient multiply filters, from their static helpers up to rendered
 * pixels and the effects catalogue that hands them out. The pixel tests set inputs by key, render
 * the output image in linear working values and compare it with a formula worked out on the
 * processor. Gradients run evenly in encoded values, so expected numbers pass through the sRGB
 * curve first. Placement uses picture coordinates with y pointing up, while rendered rows count
 * from the top.
 */
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/filters/VXGradientMapFilter.h"
#include "library/filters/VXGradientMultiplyFilter.h"

#include "FilterRendering.h"

#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using platform::foundation::Color;
using platform::foundation::GradientStops;
using platform::imaging::Image;

using filtertest::encodedFromLinear;

namespace {

// The sRGB decoding curve for one component: a straight piece near black and a power above it.
// Encoded 0.5 gives about 0.214.
double linearFromEncoded(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

GradientStops blackToWhite()
{
    return {{0.0, Color::sRGB(0, 0, 0, 1)}, {1.0, Color::sRGB(1, 1, 1, 1)}};
}

// A horizontal ramp of opaque greys, linear values from 0 to 1 left to right.
Image greyRamp(int width, int height)
{
    // Needs a width of at least 2, as the last column's index is the divisor; width 2 gives
    // exactly black and white.
    return filtertest::workingImage(width, height, [width](int column, int) {
        const float grey = float(column) / float(width - 1);
        return QVector4D(grey, grey, grey, 1);
    });
}

}  // namespace

TEST(VXGradientMapFilter, AdjustmentFollowsTheColoursLightness)
{
    struct Case {
        const char *what;
        Color colour;
        QVector4D expected;
    };
    // The expected vector holds hue, saturation, k and 1 - k. Mid-grey and the pure colours have a
    // lightness of 0.5 and give k = 0, white gives 1.34 and black -1.34. Blue's hue of 240 degrees
    // appears as 2/3.
    const Case cases[] = {
        {"mid-grey", Color::calibratedRGB(0.5, 0.5, 0.5, 1), {0, 0, 0, 1}},
        {"white", Color::calibratedRGB(1, 1, 1, 1), {0, 0, 1.34f, -0.34f}},
        {"black", Color::calibratedRGB(0, 0, 0, 1), {0, 0, -1.34f, 2.34f}},
        {"pure red", Color::calibratedRGB(1, 0, 0, 1), {0, 1, 0, 1}},
        {"pure blue", Color::calibratedRGB(0, 0, 1, 1), {2.0f / 3, 1, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(filtertest::nearVector(VXGradientMapFilter::adjustmentFor(c.colour), c.expected, 1e-5f));
    }
}

TEST(VXGradientMapFilter, DefaultsLeaveALookupImageReady)
{
    VXGradientMapFilter withDefaults;
    withDefaults.setDefaults();
    ASSERT_FALSE(withDefaults.lookupImage().isNull());
    EXPECT_EQ(withDefaults.lookupImage().extent(), QRectF(0, 0, 1024, 1));

    // Without setDefaults there is no lookup image at first. The null checks must come before the
    // picture is set, since the defaults and the lookup are expected to be in place once the
    // output has been asked for.
    VXGradientMapFilter bare;
    EXPECT_TRUE(bare.lookupImage().isNull());
    EXPECT_TRUE(bare.outputImage().isNull());
    bare.setValue(QStringLiteral("inputImage"), QVariant::fromValue(greyRamp(4, 1)));
    EXPECT_FALSE(bare.outputImage().isNull());
    EXPECT_FALSE(bare.lookupImage().isNull());
    EXPECT_EQ(bare.value(QStringLiteral("inputGradient")).value<GradientStops>(), VXGradientMapFilter::defaultGradient());
    EXPECT_EQ(bare.value(QStringLiteral("inputColor")).value<Color>(), VXGradientMapFilter::defaultColour());

    // A cleared gradient keeps the last lookup image.
    bare.setValue(QStringLiteral("inputGradient"), QVariant());
    EXPECT_FALSE(bare.lookupImage().isNull());
}

// A black-to-white gradient over a grey ramp against the kernel's formula worked out here:
// tone = encoded luminance, mapped = the gradient at that tone (encoded), result =
// clamp(k + (1 - k) * linear(mapped) * shade).
TEST(VXGradientMapFilter, KernelMatchesTheToneMapping)
{
    struct Case {
        const char *what;
        Color colour;
        QVector3D shade;
    };
    // White computes 1.34 - 0.34 * mapped, which is at least 1 for mapped up to 1 and clamps to
    // white. Black computes -1.34 + 2.34 * mapped, so a grey of 0.8 drops to about 0.53 and greys
    // under about 0.57 become black. Red has k = 0 and its shade keeps the red channel alone.
    const Case cases[] = {
        {"mid-grey keeps the greys", Color::calibratedRGB(0.5, 0.5, 0.5, 1), {1, 1, 1}},
        {"white lifts everything to white", Color::calibratedRGB(1, 1, 1, 1), {1, 1, 1}},
        {"black darkens", Color::calibratedRGB(0, 0, 0, 1), {1, 1, 1}},
        {"red tints", Color::calibratedRGB(1, 0, 0, 1), {1, 0, 0}},
    };
    constexpr int width = 32;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VXGradientMapFilter filter;
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(greyRamp(width, 2)));
        filter.setValue(QStringLiteral("inputGradient"), QVariant::fromValue(blackToWhite()));
        filter.setValue(QStringLiteral("inputColor"), QVariant::fromValue(c.colour));
        const QVector4D adjustment = VXGradientMapFilter::adjustmentFor(c.colour);
        const QImage rendered = filtertest::renderWorking(filter.outputImage(), QRectF(0, 0, width, 2));
        for (int column = 0; column < width; ++column) {
            const double grey = double(column) / (width - 1);
            // Black to white gives back the tone it is asked for, so the mapped value is the
            // encoded grey, and decoding it returns the grey apart from rounding.
            const double mapped = linearFromEncoded(encodedFromLinear(grey));
            QVector4D expected(0, 0, 0, 1);
            for (int channel = 0; channel < 3; ++channel)
                expected[channel] = float(std::clamp(adjustment.z() + adjustment.w() * mapped * c.shade[channel], 0.0, 1.0));
            SCOPED_TRACE(column);
            // The lookup image holds 8-bit steps, which the factor 1 - k enlarges.
            const float tolerance = 0.01f * std::max(1.0f, std::abs(adjustment.w()));
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, 0), expected, tolerance));
        }
    }
}

TEST(VXGradientMultiplyFilter, GradientSpansThePictureAlongItsDirection)
{
    struct Case {
        double angle;
        double length;
        QPointF firstColourAt, lastColourAt;
    };
    // The length is the picture's extent along the direction, width * |cos| + height * |sin|: at
    // 45 degrees (400 + 300) * 0.7071, about 495. Half of it either side of the centre (200, 150)
    // moves 175 along each axis, from (25, 325) to (375, -25), so the ends can lie outside the
    // picture.
    const Case cases[] = {
        {0, 400, {0, 150}, {400, 150}},
        {90, 300, {200, 300}, {200, 0}},
        {45, 700 * std::sqrt(2.0) / 2, {25, 325}, {375, -25}},
        {180, 400, {400, 150}, {0, 150}},
    };
    const QRectF picture(0, 0, 400, 300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(VXGradientMultiplyFilter::gradientLength(picture.size(), c.angle), c.length, 1e-3);
        const QTransform placed = VXGradientMultiplyFilter::lookupTransform(picture, c.angle);
        // The lookup strip is 1024 long and 1 high, so the middles of its short ends, at y = 0.5,
        // must land where the first and last colours belong.
        const QPointF first = placed.map(QPointF(0, 0.5));
        const QPointF last = placed.map(QPointF(1024, 0.5));
        EXPECT_NEAR(first.x(), c.firstColourAt.x(), 1e-2);
        EXPECT_NEAR(first.y(), c.firstColourAt.y(), 1e-2);
        EXPECT_NEAR(last.x(), c.lastColourAt.x(), 1e-2);
        EXPECT_NEAR(last.y(), c.lastColourAt.y(), 1e-2);
    }
}

// White multiplied by black-to-white: each pixel shows the gradient at its place along the
// direction, the alpha of the picture kept.
TEST(VXGradientMultiplyFilter, KernelMultipliesByThePlacedGradient)
{
    constexpr int width = 64, height = 32;
    const Image halfCovered = filtertest::workingImage(width, height, [](int, int) { return QVector4D(0.5f, 0.5f, 0.5f, 0.5f); });
    struct Case {
        double angle;
        std::function<double(int, int)> position;   // 0..1 along the gradient for (column, row from the top)
    };
    // Positions are taken at pixel centres. At angle 270 the gradient starts at the bottom, so row
    // 0 lies at 1 - 0.5 / 32, about 0.98, close to the last colour.
    const Case cases[] = {
        {0, [](int column, int) { return (column + 0.5) / width; }},
        {90, [](int, int row) { return (row + 0.5) / height; }},
        {270, [](int, int row) { return 1 - (row + 0.5) / height; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        VXGradientMultiplyFilter filter;
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(halfCovered));
        filter.setValue(QStringLiteral("inputGradient"), QVariant::fromValue(blackToWhite()));
        filter.setValue(QStringLiteral("inputAngle"), c.angle);
        const Image output = filter.outputImage();
        ASSERT_EQ(output.extent(), QRectF(0, 0, width, height));
        const QImage rendered = filtertest::renderWorking(output, output.extent());
        for (int row = 0; row < height; row += 5) {
            for (int column = 0; column < width; column += 5) {
                // The position is an encoded value and is decoded before multiplying. Halfway
                // along, g is about 0.21, so the premultiplied 0.5 becomes about 0.107 while the
                // alpha stays 0.5.
                const float g = float(linearFromEncoded(c.position(column, row)));
                SCOPED_TRACE(QStringLiteral("column %1 row %2").arg(column).arg(row).toStdString());
                EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), QVector4D(0.5f * g, 0.5f * g, 0.5f * g, 0.5f), 0.01f));
            }
        }
    }
}

TEST(VXGradientMultiplyFilter, SuppliesDefaultsAndNeedsAPicture)
{
    VXGradientMultiplyFilter filter;
    // No picture means no output, yet the gradient, the angle and the lookup image are there
    // without setDefaults being called.
    EXPECT_TRUE(filter.outputImage().isNull());
    EXPECT_EQ(filter.value(QStringLiteral("inputGradient")).value<GradientStops>(), VXGradientMultiplyFilter::defaultGradient());
    EXPECT_DOUBLE_EQ(filter.value(QStringLiteral("inputAngle")).toDouble(), 0.0);
    EXPECT_FALSE(filter.lookupImage().isNull());
}

// Settings stored under the old colour multiply effect reach the gradient multiply's entry, with
// its panel rows.
TEST(VXGradientMultiplyFilter, OldColourMultiplySettingsLandOnIt)
{
    const VXEffectsCatalog &shared = VXEffectsCatalog::sharedEffectsCatalog();
    const auto effect = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("VXColorMultiplyFilter")}}, shared);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->name(), QStringLiteral("VXGradientMultiplyFilter"));
    EXPECT_EQ(effect->filter()->name(), QStringLiteral("VXGradientMultiplyFilter"));
    EXPECT_FALSE(shared.catalog().value(effect->name()).toMap().value(QStringLiteral("settingsUI")).toMap().isEmpty());
}

// A gradient as documents store it reaches the filter through its effect: black maps to the
// first colour, white to the last.
TEST(VXGradientMapFilter, StoredGradientStringReachesTheFilter)
{
    // Five numbers make a stop: its position, then red, green, blue and alpha. This gives red at 0
    // and blue at 1. The space ending the first literal keeps the numbers at the join apart.
    const QString redToBlue = QStringLiteral("0.000000 1.000000 0.000000 0.000000 1.000000 "
                                             "1.000000 0.000000 0.000000 1.000000 1.000000");
    const auto effect = VXEffectsCatalog::effectForSettings(
        {{QStringLiteral("name"), QStringLiteral("VXGradientMap")}, {QStringLiteral("inputGradient"), redToBlue}},
        VXEffectsCatalog::sharedEffectsCatalog());
    ASSERT_TRUE(effect);
    const auto filter = std::dynamic_pointer_cast<VXGradientMapFilter>(effect->filter());
    ASSERT_TRUE(filter);
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(greyRamp(2, 1)));
    const QImage rendered = filtertest::renderWorking(filter->outputImage(), QRectF(0, 0, 2, 1));
    // The two columns are black and white, tones 0 and 1, so each pixel lands on an end stop. The
    // components are 0 or 1, which the encoding curve leaves unchanged.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 0, 0), QVector4D(1, 0, 0, 1), 0.01f));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 1, 0), QVector4D(0, 0, 1, 1), 0.01f));
}
