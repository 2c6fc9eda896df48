#include "Tessarine/views/VXRatioFormatter.h"
#include "Tessarine/views/VXTextLengthFormatter.h"
#include "platform/controls/TextField.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tessarine;

class RatioFormatter : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    VXRatioFormatter formatter;
};

TEST_F(RatioFormatter, WritesSmallRatiosAndElseTheShortestDecimal)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1.5, "3:2"}, {4.0 / 3, "4:3"}, {16.0 / 9, "16:9"}, {2, "2:1"}, {0, "0:1"}, {-0.5, "-1:2"},
        {0.75, "3:4"}, {0.05, "1:20"}, {0.00005, "0:1"},
        {1.3333, "1.3333"},                    // misses 4:3 by the tolerance itself
        {1.0 / 21, "0.047619047619047616"},    // no multiplier up to 20 fits
        {std::sqrt(2.0), "1.4142135623730951"},
        {1e300, "1e+300"},                     // its whole multiple does not fit 64 bits
        {-9.3e18, "-9.3e+18"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(formatter.stringForObjectValue(entry.value), QString::fromLatin1(entry.text)) << entry.value;
    EXPECT_EQ(formatter.stringForObjectValue(qint64(3)), QStringLiteral("3:1"));
    EXPECT_TRUE(formatter.stringForObjectValue(QStringLiteral("1.5")).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());
}

TEST_F(RatioFormatter, ReadsNumbersAndRatiosAndNamesWhatIsWrong)
{
    const struct {
        const char *text;
        double value;
    } accepted[] = {{"16:9", 16.0 / 9}, {"1.23", 1.23}, {"4:", 4}, {"4:x", 4}, {"3:2", 1.5}, {"-1:2", -0.5}};
    for (const auto &entry : accepted) {
        QVariant value;
        ASSERT_TRUE(formatter.getObjectValue(value, QString::fromLatin1(entry.text), nullptr)) << entry.text;
        EXPECT_DOUBLE_EQ(value.toDouble(), entry.value) << entry.text;
    }
    EXPECT_TRUE(std::isinf(formatter.ratio(QStringLiteral("1:0"))));

    const QString tooMany = VXRatioFormatterError(VXRatioFormatterError::Case::tooManySeparators).localizedDescription();
    const QString unknown = VXRatioFormatterError(VXRatioFormatterError::Case::formatNotRecognized).localizedDescription();
    const struct {
        const char *text;
        QString error;
    } refused[] = {{"1:2:3", tooMany}, {"abc", unknown}, {":3", unknown}, {"", unknown}};
    for (const auto &entry : refused) {
        QVariant value(7);
        QString error;
        EXPECT_FALSE(formatter.getObjectValue(value, QString::fromLatin1(entry.text), &error)) << entry.text;
        EXPECT_EQ(error, entry.error) << entry.text;
    }
    EXPECT_THROW(formatter.ratio(QStringLiteral("1:2:3")), VXRatioFormatterError);
    try {
        formatter.ratio(QStringLiteral("x"));
    } catch (const VXRatioFormatterError &error) {
        EXPECT_EQ(error, VXRatioFormatterError(VXRatioFormatterError::Case::formatNotRecognized));
    }
}

TEST_F(RatioFormatter, WrittenRatiosReadBackWithinTheirTolerance)
{
    for (double value : {1.5, 4.0 / 3, 0.05, 16.0 / 9, 7.0 / 13}) {
        QVariant back;
        ASSERT_TRUE(formatter.getObjectValue(back, formatter.stringForObjectValue(value), nullptr));
        EXPECT_NEAR(back.toDouble(), value, 0.0001);
    }
}

TEST(TextLengthFormatter, CutsAfterLengthGraphemeClusters)
{
    VXTextLengthFormatter formatter;
    EXPECT_EQ(formatter.length(), 35);
    const QString thirtyFive(35, QLatin1Char('a'));
    EXPECT_EQ(formatter.stringForObjectValue(thirtyFive), thirtyFive);
    EXPECT_EQ(formatter.stringForObjectValue(thirtyFive + QLatin1Char('b')), thirtyFive);

    // e with two combining marks, a flag (two regional indicators), a family joined by ZWJ.
    const QString accented = QStringLiteral("e\u0301\u0323");
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    formatter.setLength(2);
    EXPECT_EQ(formatter.stringForObjectValue(accented + flag + family), accented + flag);
    formatter.setLength(1);
    EXPECT_EQ(formatter.stringForObjectValue(family + QStringLiteral("x")), family);
    formatter.setLength(0);
    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("abc")), QString(""));
    formatter.setLength(-3);
    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("abc")), QString(""));
    EXPECT_TRUE(formatter.stringForObjectValue(12).isNull());
    EXPECT_TRUE(formatter.setProperty("length", 4));
    EXPECT_EQ(formatter.length(), 4);
}

TEST(TextLengthFormatter, AFieldShowsTheCutButKeepsTheWholeText)
{
    platform::controls::TextField field;
    field.setFormatter(new VXTextLengthFormatter);
    const QString fifty(50, QLatin1Char('z'));
    field.setStringValue(fifty);
    EXPECT_EQ(field.objectValue().toString(), fifty);
    EXPECT_EQ(field.stringValue(), fifty.left(35));
}
