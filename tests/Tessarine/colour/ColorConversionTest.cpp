#include "Tessarine/colour/HUERotation.h"
#include "Tessarine/colour/VXHSLColor.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "Tessarine/colour/VXRGBColor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessarine;

namespace {

constexpr double tolerance = 1e-12;

struct Components {
    double first, second, third, alpha;
};

void expectNear(const Components &expected, const Components &actual, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(expected.first, actual.first, tolerance);
    EXPECT_NEAR(expected.second, actual.second, tolerance);
    EXPECT_NEAR(expected.third, actual.third, tolerance);
    EXPECT_NEAR(expected.alpha, actual.alpha, tolerance);
}

Components of(const VXHSLColor &c) { return {c.h, c.s, c.l, c.a}; }
Components of(const VXHSVColor &c) { return {c.h, c.s, c.v, c.a}; }
Components of(const VXRGBColor &c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

TEST(ColorConversion, RGBToHSLAndHSV)
{
    struct Case {
        const char *name;
        VXRGBColor rgb;
        Components hsl;
        Components hsv;
    };
    const Case cases[] = {
        {"red", {1, 0, 0, 1}, {0, 1, 0.5, 1}, {0, 1, 1, 1}},
        {"green", {0, 1, 0, 1}, {1.0 / 3, 1, 0.5, 1}, {1.0 / 3, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}, {2.0 / 3, 1, 0.5, 1}, {2.0 / 3, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}, {5.0 / 6, 1, 0.5, 1}, {5.0 / 6, 1, 1, 1}},
        // Red wins the tie for the maximum.
        {"yellow", {1, 1, 0, 1}, {1.0 / 6, 1, 0.5, 1}, {1.0 / 6, 1, 1, 1}},
        {"white", {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"black keeps alpha", {0, 0, 0, 0.4}, {0, 0, 0, 0.4}, {0, 0, 0, 0.4}},
        {"grey", {0.5, 0.5, 0.5, 0.3}, {0, 0, 0.5, 0.3}, {0, 0, 0.5, 0.3}},
        {"dark red", {0.5, 0.25, 0.25, 1}, {0, 1.0 / 3, 0.375, 1}, {0, 0.5, 0.5, 1}},
        // Lightness above one half takes the other saturation formula.
        {"light red", {1, 0.5, 0.5, 1}, {0, 1, 0.75, 1}, {0, 0.5, 1, 1}},
    };
    for (const Case &c : cases) {
        expectNear(c.hsl, of(c.rgb.hslColor()), c.name);
        expectNear(c.hsv, of(c.rgb.hsvColor()), c.name);
    }
}

TEST(ColorConversion, OutOfRangeComponentsAreNotClamped)
{
    const VXHSVColor hsv = VXRGBColor(2, 0, 0, 1.5).hsvColor();
    EXPECT_DOUBLE_EQ(2, hsv.v);
    EXPECT_DOUBLE_EQ(1.5, hsv.a);
    const VXRGBColor rgb = VXHSLColor{0, 1, 0.75, 2}.rgbColor();
    EXPECT_DOUBLE_EQ(1, rgb.r);
    EXPECT_DOUBLE_EQ(2, rgb.a);
    EXPECT_DOUBLE_EQ(-0.5, VXRGBColor(0, 0, 0, 1).blended(-0.5, VXRGBColor::white()).r);
}

TEST(ColorConversion, GreysNeverGiveNaN)
{
    for (double level : {0.0, 0.25, 0.5, 1.0}) {
        const VXRGBColor grey(level, level, level, 1);
        for (const Components &c : {of(grey.hslColor()), of(grey.hsvColor())}) {
            EXPECT_EQ(0, c.first) << level;
            EXPECT_EQ(0, c.second) << level;
        }
        expectNear(of(grey), of(grey.hslColor().rgbColor()), "grey through HSL");
        expectNear(of(grey), of(grey.hsvColor().rgbColor()), "grey through HSV");
    }
}

TEST(ColorConversion, HSVToRGBSectorsAndEdges)
{
    struct Case {
        const char *name;
        VXHSVColor hsv;
        Components rgb;
    };
    const Case cases[] = {
        {"hue 0", {0, 1, 1, 0.5}, {1, 0, 0, 0.5}},
        {"hue 1 is hue 0", {1, 1, 1, 0.5}, {1, 0, 0, 0.5}},
        {"sector 1", {0.25, 1, 1, 1}, {0.5, 1, 0, 1}},
        {"sector 2", {0.4, 1, 1, 1}, {0, 1, 0.4, 1}},
        {"sector 3", {0.6, 1, 1, 1}, {0, 0.4, 1, 1}},
        {"sector 4", {0.75, 1, 1, 1}, {0.5, 0, 1, 1}},
        {"sector 5", {0.9, 1, 1, 1}, {1, 0, 0.6, 1}},
        {"negative hue falls to the red sector", {-0.25, 1, 1, 1}, {1, -0.5, 0, 1}},
        {"negative saturation is an opaque grey", {0.3, -0.1, 0.6, 0.2}, {0.6, 0.6, 0.6, 1}},
        {"NaN saturation is an opaque grey", {0.3, NAN, 0.6, 0.2}, {0.6, 0.6, 0.6, 1}},
        {"infinite hue is red", {INFINITY, 1, 1, 1}, {1, 0, 0, 1}},
        {"huge hue", {1e300, 1, 1, 1}, {1, 0, 0, 1}},
    };
    for (const Case &c : cases)
        expectNear(c.rgb, of(c.hsv.rgbColor()), c.name);
}

TEST(ColorConversion, RoundTripsThroughHSLAndHSV)
{
    const VXRGBColor colors[] = {
        {0.9, 0.2, 0.1, 1}, {0.1, 0.8, 0.3, 0.5}, {0.2, 0.3, 0.95, 0.25}, {0.7, 0.1, 0.6, 0},
        {0.3, 0.3, 0.1, 1}, {0.05, 0.4, 0.4, 1}, {1, 0.99, 0.98, 1},
    };
    for (const VXRGBColor &color : colors) {
        expectNear(of(color), of(color.hslColor().rgbColor()), "through HSL");
        expectNear(of(color), of(color.hsvColor().rgbColor()), "through HSV");
    }
    const VXHSLColor hsl{0.55, 0.6, 0.3, 0.8};
    expectNear(of(hsl), of(hsl.rgbColor().hslColor()), "HSL back");
    const VXHSVColor hsv{0.15, 0.7, 0.9, 0.1};
    expectNear(of(hsv), of(hsv.rgbColor().hsvColor()), "HSV back");
}

TEST(ColorConversion, HueBlendFollowsTheRotation)
{
    struct Case {
        double from, to, fraction;
        HUERotation rotation;
        double hue;
    };
    const Case cases[] = {
        {0.75, 0.25, 0.5, HUERotation::up, 0},
        {0.75, 0.25, 0.75, HUERotation::up, 0.125},
        {0.75, 0.25, 0.5, HUERotation::down, 0.5},
        {0.75, 0.25, 0.5, HUERotation::either, 0.5},
        {0.25, 0.75, 0.5, HUERotation::down, 0},
        {0.25, 0.75, 0.25, HUERotation::down, 0.125},
        {0.25, 0.75, 0.5, HUERotation::up, 0.5},
        {0.25, 0.75, 0.5, HUERotation::either, 0.5},
        {0.9, 0.1, 0, HUERotation::up, 0.9},
        {0.9, 0.1, 1, HUERotation::up, 0.1},
    };
    for (const Case &c : cases) {
        const VXHSLColor from{c.from, 0.2, 0.4, 1};
        const VXHSLColor to{c.to, 0.6, 0.8, 0};
        const VXHSLColor blend = from.blended(c.fraction, to, c.rotation);
        EXPECT_NEAR(c.hue, blend.h, tolerance) << c.from << " to " << c.to << " at " << c.fraction
                                               << " rotation " << rawValue(c.rotation);
        EXPECT_NEAR(0.2 + 0.4 * c.fraction, blend.s, tolerance);
        EXPECT_NEAR(0.4 + 0.4 * c.fraction, blend.l, tolerance);
        EXPECT_NEAR(1 - c.fraction, blend.a, tolerance);
    }
}

TEST(ColorConversion, RGBBlend)
{
    const VXRGBColor from(0, 0.5, 1, 1);
    const VXRGBColor to(1, 0.5, 0, 0);
    EXPECT_EQ(from, from.blended(0, to));
    EXPECT_EQ(to, from.blended(1, to));
    const VXRGBColor half = from.blended(0.25, to);
    expectNear({0.25, 0.5, 0.75, 0.75}, of(half), "quarter way");
}

TEST(RGBColorValue, EqualityTreatsTransparentColoursAsOne)
{
    EXPECT_EQ(VXRGBColor(1, 0, 0, 0), VXRGBColor(0, 1, 0, 0));
    EXPECT_FALSE(VXRGBColor(1, 0, 0, 0) == VXRGBColor(1, 0, 0, 0.001));
    EXPECT_FALSE(VXRGBColor(1, 0, 0, 1) == VXRGBColor(1, 0, 0.5, 1));
    EXPECT_EQ(VXRGBColor(0.2, 0.3, 0.4, 0.5), VXRGBColor(0.2, 0.3, 0.4, 0.5));
}

TEST(RGBColorValue, ConstantsAndWhiteness)
{
    EXPECT_EQ(VXRGBColor(0, 0, 0, 1), VXRGBColor::black());
    EXPECT_EQ(VXRGBColor(1, 1, 1, 1), VXRGBColor::white());
    EXPECT_EQ(&VXRGBColor::white(), &VXRGBColor::white());
    EXPECT_TRUE(VXRGBColor(1, 1, 1, 1).isWhite());
    EXPECT_TRUE(VXRGBColor(1.2, 1, 1, 0.8).isWhite());
    EXPECT_FALSE(VXRGBColor(1, 1, 1, 0.99).isWhite());
}

TEST(RGBColorValue, HueRotationFromRawValue)
{
    for (HUERotation rotation : {HUERotation::either, HUERotation::up, HUERotation::down})
        EXPECT_EQ(rotation, hueRotationFromRawValue(rawValue(rotation)));
    EXPECT_EQ(0, rawValue(HUERotation::either));
    EXPECT_EQ(2, rawValue(HUERotation::down));
    EXPECT_FALSE(hueRotationFromRawValue(3));
    EXPECT_FALSE(hueRotationFromRawValue(-1));
}
