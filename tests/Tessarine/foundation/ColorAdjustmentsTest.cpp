#include "Tessarine/foundation/ColorAdjustments.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace Tessarine;
using platform::foundation::ArchiveEncoder;
using platform::foundation::Color;
using platform::imaging::colorFromQColor;
using platform::imaging::toQColor;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;

namespace {

Color calibrated(double red, double green, double blue, double alpha = 1)
{
    return Color::calibratedRGB(red, green, blue, alpha);
}

Color fromHsb(double hue, double saturation, double brightness)
{
    return colorFromQColor(QColor::fromHsvF(float(hue), float(saturation), float(brightness)).toExtendedRgb());
}

// The hue, saturation and brightness of a result, read the way Qt reads them.
QColor hsbOf(const Color &color)
{
    return toQColor(color);
}

void expectComponents(const Color &color, double red, double green, double blue, double alpha = 1)
{
    EXPECT_NEAR(color.red(), red, 1e-9);
    EXPECT_NEAR(color.green(), green, 1e-9);
    EXPECT_NEAR(color.blue(), blue, 1e-9);
    EXPECT_NEAR(color.alpha(), alpha, 1e-9);
}

TEST(ColorDim, DirectionFollowsTheSignOfTheLevelAndTheMode)
{
    const Color grey = calibrated(0.5, 0.5, 0.5, 0.8);
    struct Case { double level; bool dark; double expected; };
    const Case cases[] = {
        {0.4, false, 0.3},    // darkens in light mode
        {0.4, true, 0.7},     // lightens in dark mode
        {-0.4, false, 0.7},   // negative levels go the other way
        {-0.4, true, 0.3},
        {0.0, false, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.dark ? " dark" : " light"));
        expectComponents(dim(grey, c.level, c.dark), c.expected, c.expected, c.expected, 0.8);
    }
    EXPECT_EQ(dim(grey, 0.4, false).space(), Color::Space::calibratedRGB);
    EXPECT_EQ(dim(Color::calibratedWhite(0.5, 1), 0.4, false), calibrated(0.3, 0.3, 0.3));
}

TEST(ColorDim, ColourWithoutComponentsIsLoggedAndKept)
{
    LogCapture log;
    const Color invalid;
    EXPECT_FALSE(dim(invalid, -0.25, true).isValid());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith("Warning: Could not dim color '"));
    EXPECT_TRUE(log.lines().first().endsWith("' in dark moder by -0.25"));
}

TEST(ColorAdjust, MovesComponentsTheFractionOfTheWay)
{
    const QColor adjusted = hsbOf(adjust(fromHsb(0.3, 0.8, 0.6), 0, -0.75, -0.05));
    EXPECT_NEAR(adjusted.hsvSaturationF(), 0.2, 1e-3);
    EXPECT_NEAR(adjusted.valueF(), 0.57, 1e-3);
    EXPECT_NEAR(adjusted.hsvHueF(), 0.3, 1e-3);

    const QColor brighter = hsbOf(adjust(fromHsb(0.9, 0.5, 0.5), 0.2, 0.5, 0.5));
    EXPECT_NEAR(brighter.hsvHueF(), 0.1, 1e-3);   // 1.1 wraps to 0.1
    EXPECT_NEAR(brighter.hsvSaturationF(), 0.75, 1e-3);
    EXPECT_NEAR(brighter.valueF(), 0.75, 1e-3);

    const QColor shiftedBack = hsbOf(adjust(fromHsb(0.1, 0.5, 0.5), -0.3, 0, 0));
    EXPECT_NEAR(shiftedBack.hsvHueF(), 0.8, 1e-3);
}

TEST(ColorAdjust, GreyKeepsHueAndSaturation)
{
    const Color nearlyGrey = fromHsb(0.5, 0.005, 0.4);
    const QColor adjusted = hsbOf(adjust(nearlyGrey, 0.25, 0.9, 0.5));
    EXPECT_NEAR(adjusted.hsvSaturationF(), 0.005, 1e-3);
    EXPECT_NEAR(adjusted.hsvHueF(), 0.5, 0.05);
    EXPECT_NEAR(adjusted.valueF(), 0.7, 1e-3);
}

TEST(ColorAdjust, KeepsTheRGBSpaceAndMakesGreysCalibrated)
{
    struct Case {
        Color color;
        Color::Space expected;
    };
    const Case cases[] = {
        {calibrated(0.2, 0.4, 0.6), Color::Space::calibratedRGB},
        {Color::deviceRGB(0.2, 0.4, 0.6, 1), Color::Space::deviceRGB},
        {Color::sRGB(0.2, 0.4, 0.6, 1), Color::Space::sRGB},
        {Color::calibratedWhite(0.4, 1), Color::Space::calibratedRGB},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(adjust(c.color, 0, 0, 0.1).space(), c.expected) << c.color.description().toStdString();
        EXPECT_EQ(adjustLuminosity(c.color, 0, 0, 0.1).space(), c.expected) << c.color.description().toStdString();
    }
    EXPECT_FALSE(adjust(Color(), 0, 0, 0.1).isValid());
    EXPECT_EQ(adjust(calibrated(0.2, 0.4, 0.6, 0.3), 0, 0, 0.1).alpha(), 0.3);
}

TEST(ColorAdjustLuminosity, ChangesLightnessAndStaysFiniteForBlackAndWhite)
{
    const Color red = calibrated(1, 0, 0);   // lightness 0.5, HSL saturation 1
    const Color lighter = adjustLuminosity(red, 0, 0, 0.25);
    expectComponents(lighter, 1, 0.5, 0.5);

    for (const Color &extreme : {calibrated(0, 0, 0), calibrated(1, 1, 1)}) {
        const Color result = adjustLuminosity(extreme, 0, 0.5, -0.5);
        for (double component : {result.red(), result.green(), result.blue()})
            EXPECT_TRUE(std::isfinite(component));
    }
    expectComponents(adjustLuminosity(calibrated(1, 1, 1), 0, 0, -0.5), 0.5, 0.5, 0.5);
}

TEST(ColorData, RoundTripsExactlyAndRefusesOtherData)
{
    // Components that a 16-bit or single-precision store would change come back bit for bit,
    // and the data written again is the same data.
    for (const Color &original : {calibrated(0.1, 0.2, 0.3, 0.4), calibrated(1.2, -0.1, 0.5),
                                  calibrated(1.0 / 3, 2.0 / 3, 64.0 / 255, 0.3), Color::deviceRGB(0.5, 0.25, 1, 1)}) {
        const QByteArray stored = data(original);
        const Color restored = color(stored);
        EXPECT_EQ(calibrated(original.red(), original.green(), original.blue(), original.alpha()), restored);
        EXPECT_EQ(stored, data(restored));
    }
    EXPECT_EQ(calibrated(0.25, 0.25, 0.25, 0.5), color(data(Color::calibratedWhite(0.25, 0.5))));
    EXPECT_TRUE(data(Color()).isEmpty());

    ArchiveEncoder point;
    point.setType("NSValue");
    point.encodeNumbers("components", {1, 2, 3, 4});
    ArchiveEncoder shortColor;
    shortColor.setType("NSColor");
    shortColor.encodeNumbers("components", {1, 0, 0});
    const QByteArray others[] = {
        *PropertyList::write(point.values(), PropertyList::Format::Binary),
        *PropertyList::write(shortColor.values(), PropertyList::Format::Binary),
        QByteArray("not a property list"),
        QByteArray(),
    };
    for (const QByteArray &other : others) {
        LogCapture log;
        expectComponents(color(other), 2.0 / 3, 2.0 / 3, 2.0 / 3);
        EXPECT_EQ(log.lines(), QStringList{"Warning: Cannot decode color!"});
    }
}

TEST(ColorConstants, HaveTheirDocumentedValues)
{
    expectComponents(kQVXColorDisabled(), 217.0 / 255, 217.0 / 255, 217.0 / 255);
    expectComponents(kQVXColorWeak(), 205.0 / 255, 205.0 / 255, 205.0 / 255);
    expectComponents(kQVXColorTint(), 0.297, 0.544, 0.945);
    expectComponents(kQVXColorStroke(), 217.0 / 255, 217.0 / 255, 217.0 / 255);
}

}  // namespace
