/*
 * Checks number text, strict parsing and small arithmetic helpers. What numberText() writes,
 * floatFromString() reads back to the same double in any user locale, whereas
 * floatNumberFormatter() follows that locale. Where a tiny rounding error belongs to the expected
 * result, the test states it digit for digit.
 */
#include "Tessarine/foundation/ScalarOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tessarine;

TEST(NumberText, IsTheShortestRoundTripFormWithAFractionOrExponent)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {12, "12.0"}, {0.5, "0.5"}, {1e20, "1e+20"}, {0, "0.0"}, {-0.0, "-0.0"}, {-3.25, "-3.25"},
        {1.0 / 3.0, "0.3333333333333333"}, {16.0 / 9.0, "1.7777777777777777"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {1e15, "1000000000000000.0"}, {1.5e300, "1.5e+300"}, {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"}, {INFINITY, "inf"}, {-INFINITY, "-inf"},
        {3.141592653589793, "3.141592653589793"}, {640, "640.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, ReadsBackToTheSameDouble)
{
    // An unreadable text would give an empty optional, which equals no double, so a failed parse
    // fails here as well.
    for (double value : {0.1, 1.0 / 7.0, 123456.789e-10, 9007199254740991.0, 2.2250738585072014e-308})
        EXPECT_EQ(floatFromString(numberText(value)), value) << numberText(value).toStdString();
}

TEST(FloatFromString, ReadsTheWholeTextInTheCLocaleOnly)
{
    struct Case { const char* text; std::optional<double> expected; };
    const Case cases[] = {
        {"1e3", 1000.0}, {"-2.5", -2.5}, {"+4", 4.0}, {".5", 0.5}, {"12.0", 12.0},
        {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"\t1", std::nullopt},
        {"1,5", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1e", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatFromString(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(*floatFromString("inf")));
    // The length of 3 is given because the literal would otherwise end at the NUL. It is split in
    // two so that the 2 is not read as part of the octal escape.
    EXPECT_EQ(floatFromString(QString::fromLatin1("1\0" "2", 3)), std::nullopt);  // an embedded NUL is no end

    EXPECT_EQ(floatFromString(std::optional<QString>(), 7.0), 7.0);
    // Unreadable text gets the same fallback as an absent one.
    EXPECT_EQ(floatFromString(std::optional<QString>("x"), 7.0), 7.0);
    EXPECT_EQ(floatFromString(std::optional<QString>("2"), 7.0), 2.0);
    EXPECT_EQ(floatOr(std::nullopt, 3.0), 3.0);
}

TEST(FloatFromString, IgnoresTheUserLocale)
{
    const QLocale previous;
    // The default locale belongs to the whole process, so the copy taken above is put back at the
    // end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(floatFromString("1.5"), 1.5);
    EXPECT_EQ(floatFromString("1,5"), std::nullopt);
    EXPECT_EQ(floatNumberFormatter().toDouble("1,5"), 1.5);  // people type in their own locale
    QLocale::setDefault(previous);
}

TEST(ScalarOperations, WrapsAndRoundsAngles)
{
    // The range takes in its lower bound but not its upper one, so 360 becomes 0. With -1 to 1 the
    // period is 2, and 7.5 - 8 gives -0.5.
    EXPECT_EQ(wrap(370, 0, 360), 10);
    EXPECT_EQ(wrap(-10, 0, 360), 350);
    EXPECT_EQ(wrap(360, 0, 360), 0);
    EXPECT_EQ(wrap(0, 0, 360), 0);
    EXPECT_DOUBLE_EQ(wrap(7.5, -1, 1), -0.5);

    struct Case { double degrees; double expected; };
    // Halfway cases go to the even multiple of 90: 45 is half a step and gives 0, while 135 and
    // 225, at 1.5 and 2.5 steps, both give 180.
    for (const Case& c : {Case{45, 0}, Case{135, 180}, Case{225, 180}, Case{-45, 0}, Case{46, 90}, Case{90, 90}})
        EXPECT_EQ(roundedRightAngle(c.degrees), c.expected) << c.degrees;
    EXPECT_EQ(roundedQuarterRadients(pi / 4), 0);
    EXPECT_EQ(roundedQuarterRadients(3 * pi / 4), 2 * 1.5707963267948966);
    EXPECT_DOUBLE_EQ(radians2Degree(pi), 180);
    EXPECT_DOUBLE_EQ(degree2Radians(90), pi / 2);
}

TEST(ScalarOperations, RoundsToAPowerOfTenThroughTheStoredLogarithm)
{
    // The second argument is a power of ten: 2 rounds to hundreds, -2 to hundredths. Twelve of the
    // slightly too large steps make the odd last digits.
    EXPECT_EQ(round(1234.0, 2.0), 1200.0000000000005);
    // The step is a little above 100, so 1250 lies just below a half step and rounds down.
    EXPECT_EQ(round(1250.0, 2.0), 1200.0000000000005);
    EXPECT_EQ(round(-1260.0, 2.0), -1300.0000000000005);
    EXPECT_DOUBLE_EQ(round(0.126, -2.0), 0.13);
}

TEST(ScalarOperations, ComparesAndMeasuresRelativeDifference)
{
    struct Tagged { int value; int tag; bool operator<(const Tagged& o) const { return value < o.value; }
                    bool operator>(const Tagged& o) const { return value > o.value; } };
    // The tags tell equal values apart. On a tie both functions return the second argument, unlike
    // std::min and std::max, which return the first.
    EXPECT_EQ(minValue(Tagged{1, 1}, Tagged{1, 2}).tag, 2);
    EXPECT_EQ(maxValue(Tagged{1, 1}, Tagged{1, 2}).tag, 2);
    EXPECT_EQ(minValue(1, 2), 1);
    EXPECT_EQ(maxValue(1, 2), 2);

    // Two zeros would mean 0 / 0 under the rule quoted below, yet the difference has to be 0.
    EXPECT_EQ(dist(0.0, 0.0), 0.0);
    EXPECT_EQ(dist(1.0, 2.0), 0.5);
    EXPECT_EQ(dist(-1.0, 1.0), 2.0);  // |a - b| / max(|a|, |b|), as the rule states
    EXPECT_EQ(dist(3.0f, 3.0f), 0.0f);
    EXPECT_TRUE(isZero(0.0009, 0.001));
    // The limit itself no longer counts as zero, and the sign plays no part.
    EXPECT_FALSE(isZero(-0.001, 0.001));
}

TEST(ScalarOperations, RandomNumbersStayInTheirRanges)
{
    for (int i = 0; i < 2000; ++i) {
        const double u = randomFloat();
        // The upper bound is allowed here, for the whole numbers below as well.
        EXPECT_TRUE(u >= 0 && u <= 1);
        const double between = randomFloat(2, 5);
        EXPECT_TRUE(between >= 2 && between <= 5);
        EXPECT_TRUE(std::isfinite(randomGauss()));
        const qint64 whole = randomInt(3);
        EXPECT_TRUE(whole >= 0 && whole <= 3);
    }
    EXPECT_EQ(randomFloat(0.0), 0.0);
    EXPECT_EQ(randomInt(0), 0);
    // A bound whose product has no 64-bit value stays representable.
    const qint64 huge = randomInt(std::numeric_limits<qint64>::max());
    EXPECT_GE(huge, 0);
}
