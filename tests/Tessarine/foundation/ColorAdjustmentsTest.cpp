#include "Tessarine/foundation/ColorAdjustments.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::ArchiveEncoder;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;

namespace {

QColor calibrated(double red, double green, double blue, double alpha = 1)
{
    QColor color = QColor(Qt::black).toExtendedRgb();
    color.setRgbF(float(red), float(green), float(blue), float(alpha));
    return color.toExtendedRgb();
}

QColor fromHsb(double hue, double saturation, double brightness)
{
    return QColor::fromHsvF(float(hue), float(saturation), float(brightness)).toExtendedRgb();
}

// Extended colours keep their components as half floats.
void expectComponents(const QColor &color, double red, double green, double blue, double alpha = 1)
{
    EXPECT_NEAR(color.redF(), red, 1e-3);
    EXPECT_NEAR(color.greenF(), green, 1e-3);
    EXPECT_NEAR(color.blueF(), blue, 1e-3);
    EXPECT_NEAR(color.alphaF(), alpha, 1e-3);
}

TEST(ColorDim, DirectionFollowsTheSignOfTheLevelAndTheMode)
{
    const QColor grey = calibrated(0.5, 0.5, 0.5, 0.8);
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
    EXPECT_EQ(dim(grey, 0.4, false).spec(), QColor::ExtendedRgb);
}

TEST(ColorDim, ColourWithoutComponentsIsLoggedAndKept)
{
    LogCapture log;
    const QColor invalid;
    EXPECT_FALSE(dim(invalid, -0.25, true).isValid());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith("Warning: Could not dim color '"));
    EXPECT_TRUE(log.lines().first().endsWith("' in dark moder by -0.25"));
}

TEST(ColorAdjust, MovesComponentsTheFractionOfTheWay)
{
    const QColor adjusted = adjust(fromHsb(0.3, 0.8, 0.6), 0, -0.75, -0.05);
    EXPECT_NEAR(adjusted.hsvSaturationF(), 0.2, 1e-3);
    EXPECT_NEAR(adjusted.valueF(), 0.57, 1e-3);
    EXPECT_NEAR(adjusted.hsvHueF(), 0.3, 1e-3);

    const QColor brighter = adjust(fromHsb(0.9, 0.5, 0.5), 0.2, 0.5, 0.5);
    EXPECT_NEAR(brighter.hsvHueF(), 0.1, 1e-3);   // 1.1 wraps to 0.1
    EXPECT_NEAR(brighter.hsvSaturationF(), 0.75, 1e-3);
    EXPECT_NEAR(brighter.valueF(), 0.75, 1e-3);

    const QColor shiftedBack = adjust(fromHsb(0.1, 0.5, 0.5), -0.3, 0, 0);
    EXPECT_NEAR(shiftedBack.hsvHueF(), 0.8, 1e-3);
}

TEST(ColorAdjust, GreyKeepsHueAndSaturation)
{
    const QColor nearlyGrey = fromHsb(0.5, 0.005, 0.4);
    const QColor adjusted = adjust(nearlyGrey, 0.25, 0.9, 0.5);
    EXPECT_NEAR(adjusted.hsvSaturationF(), 0.005, 1e-3);
    EXPECT_NEAR(adjusted.hsvHueF(), 0.5, 0.05);
    EXPECT_NEAR(adjusted.valueF(), 0.7, 1e-3);
}

TEST(ColorAdjust, KeepsCalibratedAndDeviceColoursAndConvertsOthers)
{
    EXPECT_EQ(adjust(calibrated(0.2, 0.4, 0.6), 0, 0, 0.1).spec(), QColor::ExtendedRgb);
    EXPECT_EQ(adjust(QColor::fromRgbF(0.2f, 0.4f, 0.6f), 0, 0, 0.1).spec(), QColor::Rgb);
    EXPECT_EQ(adjust(QColor::fromCmykF(0.2f, 0.4f, 0.6f, 0.1f), 0, 0, 0.1).spec(), QColor::Rgb);
    EXPECT_FALSE(adjust(QColor(), 0, 0, 0.1).isValid());
    EXPECT_NEAR(adjust(calibrated(0.2, 0.4, 0.6, 0.3), 0, 0, 0.1).alphaF(), 0.3, 1e-3);
}

TEST(ColorAdjustLuminosity, ChangesLightnessAndStaysFiniteForBlackAndWhite)
{
    const QColor red = calibrated(1, 0, 0);   // lightness 0.5, HSL saturation 1
    const QColor lighter = adjustLuminosity(red, 0, 0, 0.25);
    expectComponents(lighter, 1, 0.5, 0.5);

    for (const QColor &extreme : {calibrated(0, 0, 0), calibrated(1, 1, 1)}) {
        const QColor result = adjustLuminosity(extreme, 0, 0.5, -0.5);
        for (double component : {result.redF(), result.greenF(), result.blueF()})
            EXPECT_TRUE(std::isfinite(component));
    }
    expectComponents(adjustLuminosity(calibrated(1, 1, 1), 0, 0, -0.5), 0.5, 0.5, 0.5);
}

TEST(ColorData, RoundTripsAndRefusesOtherData)
{
    for (const QColor &original : {calibrated(0.1, 0.2, 0.3, 0.4), calibrated(1.2, -0.1, 0.5),
                                   QColor::fromRgbF(0.5f, 0.25f, 1.0f)}) {
        const QColor restored = color(data(original));
        expectComponents(restored, original.redF(), original.greenF(), original.blueF(), original.alphaF());
    }
    EXPECT_TRUE(data(QColor()).isEmpty());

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
