/*
 * Checks LMAspectRatio in both directions: texts are turned into a ratio of width to height, and
 * ratios into fraction fields, names and labels. Each test walks a table and prints the failing
 * row's input.
 */
#include "application/editing/LMAspectRatio.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

TEST(AspectRatio, TitlesAndTypedTextsGiveTheirRatio)
{
    // A ratio above 1 is wider than high, so A4 landscape is the root of 2 and portrait its
    // inverse. Of "4:3:2" only the first two numbers count, giving 4/3, and a text without a ratio
    // gives 0.
    struct Case {
        const char *text;
        double ratio;
    } cases[] = {
        {"DIN A4 landscape", std::sqrt(2.0)},
        {"DIN A4 portrait", 1 / std::sqrt(2.0)},
        {"DIN", 1 / std::sqrt(2.0)},  // one word: never landscape
        {"16:9", 16.0 / 9.0},
        {"3 x 2", 1.5},
        {"4:3:2", 4.0 / 3.0},
        {"1.5", 1.5},
        {"Free", 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(LMAspectRatio::ratioFromText(QString::fromUtf8(c.text)), c.ratio, 1e-12) << c.text;
    // 16/9 is 1.77777..., so 1.7778 is off by about 0.00002 and matches, while 1.76 is off by
    // about 0.018 and does not.
    EXPECT_TRUE(LMAspectRatio::titleMatchesRatio(QStringLiteral("16:9"), 1.7778));
    EXPECT_FALSE(LMAspectRatio::titleMatchesRatio(QStringLiteral("16:9"), 1.76));
}

TEST(AspectRatio, FieldsShowTheSmallestFractionOrTheDecimalValue)
{
    struct Case {
        double ratio;
        const char *width, *height;
    } cases[] = {
        {1.5, "3", "2"}, {2.0 / 3.0, "2", "3"}, {1.0, "1", "1"}, {16.0 / 9.0, "16", "9"}, {2.5, "5", "2"},
        {std::sqrt(2.0), "1.41421", "1"},  // no fraction with denominator up to 99
    };
    // "1.41421" is expected with a decimal point, so the C locale is the default during the loop.
    // The checks are EXPECT, which never leave the test early, so the saved locale is put back
    // even after a failure.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    for (const Case &c : cases) {
        const LMAspectRatio::Fraction fraction = LMAspectRatio::fractionForRatio(c.ratio);
        EXPECT_EQ(fraction.width, QString::fromLatin1(c.width)) << c.ratio;
        EXPECT_EQ(fraction.height, QString::fromLatin1(c.height)) << c.ratio;
    }
    QLocale::setDefault(saved);
}

TEST(AspectRatio, LabelsNameTheRatioAndItsOrientation)
{
    struct Case {
        double ratio;
        const char *label;
    } cases[] = {
        {1.5, "classical landscape"},
        {2.0 / 3.0, "classical portrait"},
        {1.0, "square"},
        {2.5, "panoramic landscape"},
        {1.7, "landscape"},  // 510/300 is neither named nor above 533/300
        {9.0 / 16.0, "cinematic portrait"},
        {1 / std::sqrt(2.0), "DIN A portrait"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LMAspectRatio::labelForRatio(c.ratio), QString::fromLatin1(c.label)) << c.ratio;
    EXPECT_EQ(LMAspectRatio::nameForRatio(1.6), QStringLiteral("desktop"));
    // A ratio without a name gives an empty optional, not an empty string.
    EXPECT_FALSE(LMAspectRatio::nameForRatio(1.2).has_value());
}
