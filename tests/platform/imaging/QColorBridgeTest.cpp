#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::foundation::Color;
using platform::imaging::colorFromQColor;
using platform::imaging::toQColor;

TEST(QColorBridge, GivesDrawingTheColourInTheMatchingForm)
{
    const QColor calibrated = toQColor(Color::calibratedRGB(1.5, -0.25, 0.5, 0.25));
    EXPECT_EQ(QColor::ExtendedRgb, calibrated.spec());
    EXPECT_FLOAT_EQ(1.5f, calibrated.redF());
    EXPECT_FLOAT_EQ(-0.25f, calibrated.greenF());
    EXPECT_NEAR(0.5, calibrated.blueF(), 1e-3);

    const QColor device = toQColor(Color::deviceRGB(1, 0.5, 0, 1));
    EXPECT_EQ(QColor::Rgb, device.spec());
    EXPECT_EQ(QColor(255, 128, 0).rgba(), device.rgba());

    // Out of range a device colour still draws as given, not clamped.
    EXPECT_EQ(QColor::ExtendedRgb, toQColor(Color::deviceRGB(1.25, 0, 0, 1)).spec());

    const QColor grey = toQColor(Color::calibratedWhite(0.25, 0.5));
    EXPECT_FLOAT_EQ(0.25f, grey.greenF());
    EXPECT_FLOAT_EQ(0.5f, grey.alphaF());

    // QColor holds alpha to 0 to 1 and has no use for a component that is not a number.
    const QColor held = toQColor(Color::calibratedRGB(std::nan(""), 0, 0, 3));
    EXPECT_EQ(0.0f, held.redF());
    EXPECT_EQ(1.0f, held.alphaF());
    EXPECT_FALSE(toQColor(Color()).isValid());
}

TEST(QColorBridge, ReadsQtColoursIntoTheMatchingSpace)
{
    QColor extended = QColor(Qt::black).toExtendedRgb();
    extended.setRedF(1.5f);
    extended.setAlphaF(0.5f);
    EXPECT_EQ(Color::calibratedRGB(1.5, 0, 0, 0.5), colorFromQColor(extended));
    EXPECT_EQ(Color::deviceRGB(1, 0, 0, 1), colorFromQColor(QColor(Qt::red)));
    EXPECT_EQ(Color::deviceRGB(0, 1, 1, 1), colorFromQColor(QColor::fromCmykF(1, 0, 0, 0)));
    EXPECT_FALSE(colorFromQColor(QColor()).isValid());
}
