#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using platform::foundation::Color;
using platform::imaging::colorFromQBrush;
using platform::imaging::colorFromQColor;
using platform::imaging::gradientStopsFromQt;
using platform::imaging::toQBrush;
using platform::imaging::toQGradientStops;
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
    EXPECT_EQ(Color::deviceRGB(18.0 / 255, 52.0 / 255, 86.0 / 255, 128.0 / 255), colorFromQColor(QColor(18, 52, 86, 128)));
    EXPECT_EQ(Color::deviceRGB(0, 1, 1, 1), colorFromQColor(QColor::fromCmykF(1, 0, 0, 0)));
    EXPECT_FALSE(colorFromQColor(QColor()).isValid());
}

TEST(QColorBridge, PatternsTravelAsTextureBrushesAndStopsKeepTheirOrder)
{
    QImage tile(2, 2, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    const Color pattern = colorFromQBrush(QBrush(tile));
    ASSERT_TRUE(pattern.isPattern());
    EXPECT_FALSE(toQColor(pattern).isValid());
    const QBrush brush = toQBrush(pattern);
    EXPECT_EQ(Qt::TexturePattern, brush.style());
    EXPECT_EQ(tile, brush.textureImage());
    EXPECT_EQ(Qt::SolidPattern, toQBrush(Color::deviceRGB(0, 1, 0, 1)).style());
    EXPECT_EQ(Qt::NoBrush, toQBrush(Color()).style());
    EXPECT_EQ(Color::deviceRGB(0, 0, 1, 1), colorFromQBrush(QBrush(Qt::blue)));

    const platform::foundation::GradientStops stops{{0, Color::deviceRGB(1, 0, 0, 1)}, {0.25, Color::calibratedWhite(1, 0.5)}};
    const QGradientStops drawn = toQGradientStops(stops);
    ASSERT_EQ(2, drawn.size());
    EXPECT_EQ(0.25, drawn[1].first);
    EXPECT_EQ(QColor(Qt::red).rgba(), drawn[0].second.rgba());
    EXPECT_EQ(stops[0], gradientStopsFromQt(drawn)[0]);
}
