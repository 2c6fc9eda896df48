/*
 * Checks the conversion between seconds and clock texts in both directions, for the full form with
 * hours and for the short form that leaves out leading empty fields. The tables of readings and
 * writings run through a transformer with localization switched off, so their results do not
 * depend on the machine's locale. The tests that do depend on a locale replace the process-wide
 * default QLocale through LocaleScope, which puts the earlier one back when the test ends.
 */
#include "library/subtitles/VXSuccinctTimeTransformer.h"
#include "library/subtitles/VXTimeValueTransformer.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// Fixes the comma as decimal symbol and the dot as its alternate, whatever the default locale is.
VXTimeValueTransformer commaTransformer()
{
    VXTimeValueTransformer transformer;
    transformer.setLocalized(false);
    return transformer;
}

// Sets the default locale for one test.
class LocaleScope {
public:
    // m_previous is default-constructed before this body runs, so it holds the default locale from
    // before the change. Scopes nested in one test unwind in reverse order and end at the original
    // locale.
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

}  // namespace

TEST(TimeValueTransformer, ReadsClockTextsWithEitherDecimalSymbol)
{
    // Fields count from the right: "01:02:03,500" is 3600 + 120 + 3 + 0.5 = 3723.5, and "1:30" is
    // 60 + 30. In "1,5,75" the whole part reads as 1 and the fraction as 0.75. Empty or unreadable
    // text gives 0, not an error.
    const struct {
        const char *text;
        double seconds;
    } cases[] = {
        {"01:02:03,500", 3723.5},
        {"00:00:01.250", 1.25},     // the alternate symbol
        {"0:00:01.50", 1.5},        // as SubStation Alpha writes times
        {"1:30", 90},               // minutes and seconds
        {"90", 90},
        {"2,5", 2.5},
        {"00:00:01,000 ", 1},       // cut from a timing line, with its blanks
        {" 00:00:02,000", 2},
        {"", 0},
        {",25", 0.25},              // a fraction alone
        {"1,5,75", 1.75},           // the last decimal symbol separates the fraction
        {"abc", 0},
        {"-1:00", -60},
    };
    const VXTimeValueTransformer transformer = commaTransformer();
    for (const auto &entry : cases)
        EXPECT_DOUBLE_EQ(transformer.reverseTransformedValue(QString::fromUtf8(entry.text)), entry.seconds) << entry.text;
}

TEST(TimeValueTransformer, WritesHoursMinutesSecondsAndFlooredMilliseconds)
{
    // Two digits are the least width of the hours, not the greatest: 360000 / 3600 = 100 is
    // written in full.
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {0, "00:00:00,000"},
        {59.999, "00:00:59,999"},
        {1.001, "00:00:01,000"},  // 1.001 − 1 is slightly below 0.001
        {3723.5, "01:02:03,500"},
        {62.5, "00:01:02,500"},
        {360000, "100:00:00,000"},
    };
    const VXTimeValueTransformer transformer = commaTransformer();
    for (const auto &entry : cases)
        EXPECT_EQ(transformer.transformedValue(entry.seconds), QString::fromUtf8(entry.text)) << entry.seconds;
}

TEST(TimeValueTransformer, TimesBeyondTheClockFieldsAreClampedNotUndefined)
{
    // Such times come from frame numbers and digit runs in subtitle files.
    const VXTimeValueTransformer transformer = commaTransformer();
    EXPECT_EQ(transformer.transformedValue(std::nan("")), QStringLiteral("00:00:00,000"));
    // Hours are clamped to the int range: 1e300 / 3600 is far above 2147483647. Just the start of
    // the text is compared, which leaves the minutes and seconds open.
    EXPECT_TRUE(transformer.transformedValue(1e300).startsWith(QStringLiteral("2147483647:")));
    EXPECT_TRUE(transformer.transformedValue(-std::numeric_limits<double>::infinity()).startsWith(QStringLiteral("-2147483648:")));
    // Four hundred digits exceed the largest double, about 1.8e308, so reading gives infinity,
    // which the writing direction has to accept.
    EXPECT_TRUE(std::isinf(transformer.reverseTransformedValue(QString(400, u'9'))));
}

TEST(TimeValueTransformer, DecimalSymbolsFollowTheLocaleOrTheChoice)
{
    VXTimeValueTransformer transformer = commaTransformer();
    EXPECT_FALSE(transformer.localized());
    EXPECT_EQ(transformer.decimalSymbol(), QStringLiteral(","));
    EXPECT_EQ(transformer.alternateDecimalSymbol(), QStringLiteral("."));

    // Choosing one symbol makes the other the alternate, so comma texts stay readable after the
    // switch to the dot.
    transformer.setDecimalSymbol(QStringLiteral("."));
    EXPECT_EQ(transformer.alternateDecimalSymbol(), QStringLiteral(","));
    EXPECT_EQ(transformer.transformedValue(62.5), QStringLiteral("00:01:02.500"));
    EXPECT_DOUBLE_EQ(transformer.reverseTransformedValue(QStringLiteral("00:01:02,500")), 62.5);

    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The dot chosen above gives way to the German comma, which shows that localization overrides
    // an explicit choice.
    transformer.setLocalized(true);
    EXPECT_EQ(transformer.decimalSymbol(), QStringLiteral(","));
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(VXTimeValueTransformer().decimalSymbol(), QStringLiteral("."));
    EXPECT_TRUE(VXTimeValueTransformer::allowsReverseTransformation());
}

TEST(SuccinctTimeTransformer, WritesTheShortestReadableForm)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const VXSuccinctTimeTransformer transformer;
    EXPECT_EQ(transformer.transformedValue(5.25), QStringLiteral("5.250"));
    EXPECT_EQ(transformer.transformedValue(62.5), QStringLiteral("01:02.500"));
    EXPECT_EQ(transformer.transformedValue(3723.5), QStringLiteral("01:02:03.500"));

    VXSuccinctTimeTransformer comma;
    comma.setLocalized(false);
    EXPECT_EQ(comma.transformedValue(0.5), QStringLiteral("0,500"));
    EXPECT_EQ(comma.alternateDecimalSymbol(), QStringLiteral("."));
}

TEST(SuccinctTimeTransformer, ReadsItsOwnFormsAndFullClockTexts)
{
    VXSuccinctTimeTransformer transformer;
    transformer.setLocalized(false);
    // These fractions are whole milliseconds that a double holds exactly, so flooring loses
    // nothing and the round trip is equal. A value such as 1.001 would not do, as the full form's
    // table shows.
    for (const double seconds : {0.5, 5.25, 62.5, 3723.5})
        EXPECT_DOUBLE_EQ(transformer.reverseTransformedValue(transformer.transformedValue(seconds)), seconds);
    EXPECT_DOUBLE_EQ(transformer.reverseTransformedValue(QStringLiteral("01:02:03.500")), 3723.5);
}
