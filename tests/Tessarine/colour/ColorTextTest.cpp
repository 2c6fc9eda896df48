#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <random>

using namespace Tessarine;
using namespace Tessarine::NSColorExtension;
using platform::foundation::Color;
using platform::foundation::LogCapture;

namespace {

// Every component compared exactly, the space included.
void expectComponents(const Color &color, double r, double g, double b, double a, const QString &context)
{
    const Color expected = Color::calibratedRGB(r, g, b, a);
    EXPECT_EQ(expected, color) << context.toStdString() << ": " << color.description().toStdString()
                               << " instead of " << expected.description().toStdString();
}

void expectRGB(const std::optional<VXRGBColor> &color, double r, double g, double b, double a, const QString &context)
{
    ASSERT_TRUE(color) << context.toStdString();
    EXPECT_DOUBLE_EQ(r, color->r) << context.toStdString();
    EXPECT_DOUBLE_EQ(g, color->g) << context.toStdString();
    EXPECT_DOUBLE_EQ(b, color->b) << context.toStdString();
    EXPECT_DOUBLE_EQ(a, color->a) << context.toStdString();
}

double bitsToDouble(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(ColorNumberText, WritesTheShortestForm)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1, "1.0"}, {0, "0.0"}, {-0.0, "-0.0"}, {0.5, "0.5"}, {255, "255.0"}, {-0.25, "-0.25"},
        {1.0 / 3, "0.3333333333333333"}, {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"}, {2.5e-7, "2.5e-07"}, {-3e-300, "-3e-300"},
        {1e15, "1000000000000000.0"}, {9007199254740992.0, "9.007199254740992e+15"},
        {NAN, "nan"}, {INFINITY, "inf"}, {-INFINITY, "-inf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), ColorNumberText::shortestText(c.value)) << c.text;
}

TEST(ColorNumberText, EveryDoubleReadsBackExactly)
{
    std::mt19937_64 generator(12);
    for (int i = 0; i < 20000; ++i) {
        const double value = bitsToDouble(generator());
        if (std::isnan(value))
            continue;
        const QString text = ColorNumberText::shortestText(value);
        const std::optional<double> back = ColorNumberText::strictNumber(text);
        ASSERT_TRUE(back) << text.toStdString();
        ASSERT_EQ(0, std::memcmp(&value, &*back, sizeof value)) << text.toStdString();
    }
}

TEST(ColorNumberText, ReadsOnlyWholeNumbers)
{
    const struct {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        {"1", 1}, {"+1.5", 1.5}, {"-2e3", -2000}, {".5", 0.5}, {"0x1p-2", 0.25}, {"inf", INFINITY},
        {"-Infinity", -INFINITY}, {"", std::nullopt}, {" 1", std::nullopt}, {"\t1", std::nullopt},
        {"\n1", std::nullopt}, {"1 ", std::nullopt}, {"1x", std::nullopt}, {"1e", std::nullopt},
        {"1,5", std::nullopt}, {"x", std::nullopt}, {"−1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value, ColorNumberText::strictNumber(QString::fromUtf8(c.text))) << '"' << c.text << '"';
    EXPECT_TRUE(std::isnan(ColorNumberText::strictNumber(u"nan").value_or(0)));
    EXPECT_FALSE(ColorNumberText::strictNumber(QStringView(u"1\0002", 3)));
}

TEST(ColorNumberText, IgnoresTheProcessLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(QStringLiteral("0.5"), ColorNumberText::shortestText(0.5));
    EXPECT_EQ(0.5, ColorNumberText::strictNumber(u"0.5"));
    EXPECT_FALSE(ColorNumberText::strictNumber(u"0,5"));
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ColorName, Writing)
{
    EXPECT_EQ(QStringLiteral("1.0 0.0 0.0 1.0"), name(calibratedColor(1, 0, 0, 1)));
    EXPECT_EQ(QStringLiteral("0.5 0.5 0.5 0.25"), name(calibratedColor(0.5, 0.5, 0.5, 0.25)));
    EXPECT_EQ(QStringLiteral("1.5 -0.25 0.0 1.0"), name(calibratedColor(1.5, -0.25, 0, 1)));
    // The shortest text of the double itself, not of a rounded copy of it.
    EXPECT_EQ(QStringLiteral("0.3333333333333333 0.6666666666666666 0.0 0.5"),
              name(calibratedColor(1.0 / 3, 2.0 / 3, 0, 0.5)));
    EXPECT_EQ(QStringLiteral("1e-05 0.0001 0.00012 9.5e-05"), name(calibratedColor(0.00001, 0.0001, 0.00012, 0.000095)));
    EXPECT_EQ(QStringLiteral("0.25098039215686274 0.7529411764705882 1.0 0.12549019607843137"),
              name(calibratedColor(64.0 / 255, 192.0 / 255, 1, 32.0 / 255)));
    // Colours of the other spaces are named in the working space; no colour has no name.
    EXPECT_EQ(QStringLiteral("1.0 0.0 0.0 1.0"), name(Color::deviceRGB(1, 0, 0, 1)));
    EXPECT_EQ(QStringLiteral("0.5 0.5 0.5 0.25"), name(Color::calibratedWhite(0.5, 0.25)));
    EXPECT_EQ(QStringLiteral("0"), name(Color()));
    EXPECT_EQ(QStringLiteral("0"), name(Color::pattern(QVariant(QStringLiteral("tile")))));
}

TEST(ColorName, Reading)
{
    const struct {
        const char *text;
        double r, g, b, a;
    } cases[] = {
        {"0.5", 0.5, 0.5, 0.5, 1},
        {"0.5 0.2", 0.5, 0.5, 0.5, 0.2},
        {"1 0 0", 1, 0, 0, 1},
        {"1.0 0.5 0.0 1.0", 1, 0.5, 0, 1},
        {"1 0 0 0.5 1", 0, 0, 0, 1},   // five parts: black
        {"", 0, 0, 0, 1},              // one empty part, read as 0
        {"1 0  0", 1, 0, 0, 0},        // the double blank makes an empty fourth part
        {" 1 0 0 1", 0, 0, 0, 1},      // the leading blank makes a fifth part
        {"1 0 0 x", 1, 0, 0, 0},
        {"1\t0 0 1", 0, 0, 1, 1},      // a tab is no separator
        {"0x1p-1 -2 inf 1", 0.5, -2, INFINITY, 1},
        {"nan nan nan nan", 0, 0, 0, 0},
        {"1 1 1 7", 1, 1, 1, 1},       // alpha is held to 0 to 1
    };
    for (const auto &c : cases)
        expectComponents(colorWithName(QString::fromLatin1(c.text)), c.r, c.g, c.b, c.a,
                         QLatin1Char('"') + QLatin1String(c.text) + QLatin1Char('"'));
}

TEST(ColorName, NameAndParseAreInverse)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> component(-0.5, 1.5);
    std::uniform_real_distribution<double> alpha(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const Color color = calibratedColor(component(generator), component(generator), component(generator),
                                            alpha(generator));
        const QString text = name(color);
        EXPECT_EQ(color, colorWithName(text)) << text.toStdString();
        EXPECT_EQ(text, name(colorWithName(text)));
    }
}

TEST(ColorName, Hex)
{
    // A device colour, each component its byte divided by 255 exactly.
    const struct {
        qint64 hex;
        Color expected;
    } cases[] = {
        {0xFF8000, Color::deviceRGB(1, 128.0 / 255, 0, 1)},
        {0x1FF8000, Color::deviceRGB(1, 128.0 / 255, 0, 1)},
        {0x000000, Color::deviceRGB(0, 0, 0, 1)},
        {0x123456, Color::deviceRGB(18.0 / 255, 52.0 / 255, 86.0 / 255, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, colorWithHex(c.hex)) << std::hex << c.hex;
}

TEST(WebColor, Writing)
{
    const struct {
        VXRGBColor color;
        const char *text;
    } cases[] = {
        {{1, 1, 1, 1}, "#FFFFFF"},
        {{0.5, 1, 1, 0}, "#80FFFF"},   // 127.5 rounds away from zero; alpha does not matter
        {{1, 0.5, 0, 1}, "#FF8000"},
        {{0, 0.2, 10.0 / 255, 1}, "#00330A"},
        {{1.5, 0, 0, 1}, "#17F0000"},  // not clamped above
        {{-0.2, NAN, 0.2, 1}, "#000033"},
        {{INFINITY, 0, 0, 1}, "#FFFFFFFF0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c.text), c.color.webColor()) << c.text;
}

TEST(WebColor, Reading)
{
    const struct {
        const char *text;
        std::optional<VXRGBColor> color;
        const char *warning;
    } cases[] = {
        {"#ff8000", VXRGBColor(1, 128.0 / 255, 0, 0.5), nullptr},
        {"#F80", VXRGBColor(1, 136.0 / 255, 0, 0.5), nullptr},
        {"#FF8800", VXRGBColor(1, 136.0 / 255, 0, 0.5), nullptr},
        {"#FF800080", VXRGBColor(1, 128.0 / 255, 0, 0.5), nullptr},  // trailing alpha pair ignored
        {"#+F-10A0", VXRGBColor(15.0 / 255, -1.0 / 255, 10.0 / 255, 0.5), nullptr},
        {"ff8000", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
        {"#", std::nullopt, "Warning: Red not recognized of '#' ('#')"},
        {"#zz0000", std::nullopt, "Warning: Red not recognized of '#zz0000' ('#zz0000')"},
        {"#1g2", std::nullopt, "Warning: Green not recognized of '#11gg22' ('#1g2')"},
        {"#FF80F", std::nullopt, "Warning: Blue not recognized of '#FF80F' ('#FF80F')"},
        {"#FF 000", std::nullopt, "Warning: Green not recognized of '#FF 000' ('#FF 000')"},
        {"#+-0000", std::nullopt, "Warning: Red not recognized of '#+-0000' ('#+-0000')"},
    };
    for (const auto &c : cases) {
        LogCapture capture;
        const std::optional<VXRGBColor> color = VXRGBColor::fromWebColor(QString::fromLatin1(c.text), 0.5);
        EXPECT_EQ(c.color.has_value(), color.has_value()) << c.text;
        if (c.color && color)
            expectRGB(color, c.color->r, c.color->g, c.color->b, c.color->a, QString::fromLatin1(c.text));
        const QStringList expectedLines = c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList{};
        EXPECT_EQ(expectedLines, capture.lines()) << c.text;
    }
}

TEST(WebColor, WritingThenReadingGivesTheNearestByte)
{
    const VXRGBColor color(0.2, 0.6, 0.99, 1);
    expectRGB(VXRGBColor::fromWebColor(color.webColor(), 1), 51.0 / 255, 153.0 / 255, 252.0 / 255, 1,
              color.webColor());
}

TEST(SVGColor, Reading)
{
    const struct {
        std::optional<QString> text;
        std::optional<VXRGBColor> color;
        const char *warning;
    } cases[] = {
        {QStringLiteral("white"), VXRGBColor(1, 1, 1, 1), nullptr},  // opacity ignored for the words
        {QStringLiteral("black"), VXRGBColor(0, 0, 0, 1), nullptr},
        {QStringLiteral("none"), std::nullopt, nullptr},
        {std::nullopt, std::nullopt, nullptr},
        {QStringLiteral("rgb(255,128,0)"), VXRGBColor(1, 128.0 / 255, 0, 0.3), nullptr},
        {QStringLiteral("rgb(1.5,300,-5)"), VXRGBColor(1.5 / 255, 300.0 / 255, -5.0 / 255, 0.3), nullptr},
        {QStringLiteral("Black"), VXRGBColor(0, 0, 0, 0.3), "Warning: unknown color 'Black'"},
        {QStringLiteral("#ff0000"), VXRGBColor(0, 0, 0, 0.3), "Warning: unknown color '#ff0000'"},
        {QStringLiteral(""), VXRGBColor(0, 0, 0, 0.3), "Warning: unknown color ''"},
        {QStringLiteral("rgb(255, 128, 0)"), VXRGBColor(0, 0, 0, 0.3),
         "Warning: rgb does not have 3 values 'rgb(255, 128, 0)'"},
        {QStringLiteral("rgb(100%,0%,0%)"), VXRGBColor(0, 0, 0, 0.3),
         "Warning: rgb does not have 3 values 'rgb(100%,0%,0%)'"},
        {QStringLiteral("rgb(1,2)"), VXRGBColor(0, 0, 0, 0.3), "Warning: rgb does not have 3 values 'rgb(1,2)'"},
        {QStringLiteral("rgb(1,2,3,4)"), VXRGBColor(0, 0, 0, 0.3),
         "Warning: rgb does not have 3 values 'rgb(1,2,3,4)'"},
        {QStringLiteral(" rgb(1,2,3)"), VXRGBColor(0, 0, 0, 0.3), "Warning: rgb does not have 3 values ' rgb(1,2,3)'"},
    };
    for (const auto &c : cases) {
        const std::string label = c.text ? c.text->toStdString() : "(absent)";
        LogCapture capture;
        const std::optional<VXRGBColor> color = VXRGBColor::fromSVGColor(c.text, 0.3);
        EXPECT_EQ(c.color.has_value(), color.has_value()) << label;
        if (c.color && color)
            expectRGB(color, c.color->r, c.color->g, c.color->b, c.color->a, QString::fromStdString(label));
        const QStringList expectedLines = c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList{};
        EXPECT_EQ(expectedLines, capture.lines()) << label;
    }
}
