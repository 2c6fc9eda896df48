#include "platform/foundation/Color.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>
#include <limits>

using platform::foundation::Color;

TEST(Color, KeepsEveryComponentExactlyInItsSpace)
{
    // Values a 16-bit or single-precision store would change.
    const Color color = Color::calibratedRGB(1.0 / 3, 64.0 / 255, 1e-5, 0.3);
    EXPECT_EQ(1.0 / 3, color.red());
    EXPECT_EQ(64.0 / 255, color.green());
    EXPECT_EQ(1e-5, color.blue());
    EXPECT_EQ(0.3, color.alpha());
    EXPECT_EQ(Color::Space::calibratedRGB, color.space());

    const Color extended = Color::deviceRGB(1.5, -0.25, 0, 2);
    EXPECT_EQ(1.5, extended.red());
    EXPECT_EQ(-0.25, extended.green());
    EXPECT_EQ(2, extended.alpha());

    const Color grey = Color::calibratedWhite(0.25, 0.5);
    EXPECT_EQ(0.25, grey.red());
    EXPECT_EQ(0.25, grey.green());
    EXPECT_EQ(0.25, grey.blue());
    EXPECT_FALSE(grey.isRGB());
    EXPECT_TRUE(grey.isValid());
}

TEST(Color, ConvertsBetweenSpacesWithoutChangingNumbers)
{
    const Color grey = Color::calibratedWhite(0.25, 0.5);
    EXPECT_EQ(Color::calibratedRGB(0.25, 0.25, 0.25, 0.5), grey.converted(Color::Space::calibratedRGB));
    const Color device = Color::deviceRGB(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(Color::calibratedRGB(0.1, 0.2, 0.3, 0.4), device.converted(Color::Space::calibratedRGB));
    EXPECT_EQ(Color::sRGB(0.1, 0.2, 0.3, 0.4), device.converted(Color::Space::sRGB));
    EXPECT_FALSE(device.converted(Color::Space::calibratedWhite).isValid());
    EXPECT_FALSE(Color().converted(Color::Space::calibratedRGB).isValid());
}

TEST(Color, EqualityTellsSpacesAndNoColourApart)
{
    EXPECT_EQ(Color(), Color());
    EXPECT_NE(Color(), Color::calibratedRGB(0, 0, 0, 0));
    EXPECT_NE(Color::calibratedRGB(1, 0, 0, 1), Color::deviceRGB(1, 0, 0, 1));
    EXPECT_NE(Color::calibratedRGB(0.5, 0.5, 0.5, 1), Color::calibratedWhite(0.5, 1));
    EXPECT_EQ(Color::calibratedRGB(1, 0, 0, 0.5), Color::calibratedRGB(1, 0, 0, 1).withAlpha(0.5));
    EXPECT_FALSE(Color().withAlpha(1).isValid());
}

TEST(Color, TravelsInAVariant)
{
    const Color color = Color::sRGB(0.1, 0.2, 0.3, 0.4);
    const QVariant value = QVariant::fromValue(color);
    EXPECT_EQ(QMetaType::fromType<Color>(), value.metaType());
    EXPECT_EQ(color, value.value<Color>());
}

TEST(Color, APatternHasNoComponentsInAnySpace)
{
    const Color pattern = Color::pattern(QVariant(QStringLiteral("tile")));
    EXPECT_TRUE(pattern.isValid());
    EXPECT_TRUE(pattern.isPattern());
    EXPECT_FALSE(pattern.isRGB());
    EXPECT_FALSE(pattern.converted(Color::Space::calibratedRGB).isValid());
    EXPECT_EQ(pattern, pattern.withAlpha(0.5));
    EXPECT_NE(pattern, Color::pattern(QVariant(QStringLiteral("other"))));
    EXPECT_FALSE(Color::calibratedRGB(1, 0, 0, 1).converted(Color::Space::pattern).isValid());
}
