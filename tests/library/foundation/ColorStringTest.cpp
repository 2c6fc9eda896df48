/*
 * Pins how colours and gradients are read from text and written back. colorFromDescription reads
 * bare text, colorWithName can put a style kit entry or an image before that reading, and the
 * gradient functions accept colour text as well as lists of stops. Most cases sit in tables of
 * input and expected numbers, which also fix what happens to malformed text: it still yields a
 * colour or a gradient. Style kit entries are registered through static calls, so they are found
 * by kit name and not through an object of the test.
 */
#include "library/resources/ColorNames.h"
#include "library/resources/GradientStrings.h"
#include "library/resources/VXColor.h"
#include "library/resources/VXStyleKitRegistry.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

using namespace QVXExtension;
using platform::foundation::Color;
using platform::foundation::GradientStops;
using platform::foundation::LogCapture;

namespace {

struct Rgba {
    double r, g, b, a;
};

// The byte 0x80 is 128 / 255, about 0.50196 and not 0.5. The colours are compared without
// tolerance, so the difference matters.
constexpr double half = 128.0 / 255.0;

// Colours read from text keep the numbers exactly as read, in the calibrated space.
void expectColor(const Color &color, Rgba expected, double tolerance = 0)
{
    // Components of another colour space would not be comparable, so the space is checked first. A
    // failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(color.space(), Color::Space::calibratedRGB) << color.description().toStdString();
    EXPECT_NEAR(color.red(), expected.r, tolerance);
    EXPECT_NEAR(color.green(), expected.g, tolerance);
    EXPECT_NEAR(color.blue(), expected.b, tolerance);
    EXPECT_NEAR(color.alpha(), expected.a, tolerance);
}

}  // namespace

TEST(ColorDescription, ReadsEveryForm)
{
    // In "#" text, whole pairs of digits count: "#12345" has 12 and 34, which read as grey 18 /
    // 255 with alpha 52 / 255, and the 5 is dropped. Without "#", one or two pieces are grey and
    // alpha, three or four are red, green, blue and alpha. Five pieces keep the first three and
    // become opaque. In "0.2/0.4 0.6/1" the middle piece is "0.4 0.6", of which the leading 0.4
    // counts.
    const struct {
        const char *text;
        Rgba expected;
    } cases[] = {
        {"", {0, 0, 0, 1}},
        {"#FF8000", {1, half, 0, 1}},
        {"#ff800080", {1, half, 0, half}},
        {"#80", {half, half, half, 1}},
        {"#F", {0, 0, 0, 1}},
        {"#", {0, 0, 0, 1}},
        {"#FF80G0", {1, half, 0, 1}},   // a pair that is not hexadecimal reads as 0
        {"#FF00FF0", {1, 0, 1, 1}},     // the digit left over is ignored
        {"#FF00FF80FF", {1, 0, 1, 1}},  // five pairs: the first three
        {"#40C0FF20", {64.0 / 255, 192.0 / 255, 1, 32.0 / 255}},
        {"#12345", {18.0 / 255, 18.0 / 255, 18.0 / 255, 52.0 / 255}},
        {"0.5", {0.5, 0.5, 0.5, 1}},
        {"0.5/0.25", {0.5, 0.5, 0.5, 0.25}},
        {"1 0 0", {1, 0, 0, 1}},
        {"1 0 0 0.5", {1, 0, 0, 0.5}},
        {"1 0 0 0.5 0.9", {1, 0, 0, 1}},
        {"1  0 0", {1, 0, 0, 0}},      // two blanks make an empty fourth piece
        {"0.2/0.4 0.6/1", {0.2, 0.4, 1, 1}},  // with a "/", blanks do not separate
        {"1.5 -0.5 0 1", {1.5, -0.5, 0, 1}},   // no clamping
        {"0.3abc", {0.3, 0.3, 0.3, 1}},        // the leading number counts
        {"red", {0, 0, 0, 1}},
        {"1e-1 2E-1 0.3", {0.1, 0.2, 0.3, 1}},
    };
    for (const auto &c : cases) {
        // The expectations fail inside the shared helper, so the trace is what names the text at
        // fault.
        SCOPED_TRACE(c.text);
        expectColor(VXColor::colorFromDescription(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(ColorDescription, NamesOfApplicationImagesArePatterns)
{
    const Color noise = VXColor::colorFromDescription(QStringLiteral("NoiseFull.png"));
    ASSERT_TRUE(noise.isPattern());
    EXPECT_FALSE(noise.patternImage().value<QImage>().isNull());
    EXPECT_TRUE(VXColor::colorFromDescription(QStringLiteral("NoiseFull")).isPattern());
    // A pattern has no components to write, so the text is four zeros and the image name is not
    // kept.
    EXPECT_EQ(VXColor::descriptionForNSColor(noise), QStringLiteral("0.000000 0.000000 0.000000 0.000000"));
    ASSERT_TRUE(VXColor::noiseColor());
    EXPECT_TRUE(VXColor::noiseColor()->isPattern());
}

TEST(ColorDescription, WritesSixDecimalsAndReadsThemBack)
{
    EXPECT_EQ(VXColor::descriptionForNSColor(Color::deviceRGB(1, 0, 0, 1)),
              QStringLiteral("1.000000 0.000000 0.000000 1.000000"));
    expectColor(VXColor::colorFromDescription(QStringLiteral("1.000000 0.000000 0.000000 1.000000")), {1, 0, 0, 1});
    EXPECT_EQ(name(Color::calibratedWhite(0.5, 1)), QStringLiteral("0.500000 0.500000 0.500000 1.000000"));
    EXPECT_EQ(name(Color()), QStringLiteral("0.000000 0.000000 0.000000 0.000000"));
    // The bytes 40, C0, FF and 20 are 64, 192, 255 and 32, each divided by 255 and rounded to six
    // decimals.
    EXPECT_EQ(VXColor::descriptionForNSColor(VXColor::colorFromDescription(QStringLiteral("#40C0FF20"))),
              QStringLiteral("0.250980 0.752941 1.000000 0.125490"));
    // Every text as written reads back and is written again unchanged: components outside 0 to
    // 1, and values a 16-bit component would move (0.3 was once written back as 0.300049).
    for (const char *written : {"1.250000 -0.125000 0.500000 1.000000", "0.300000 0.700000 0.100000 0.900000",
                                "0.250980 0.752941 1.000000 0.125490", "0.333333 0.666667 0.000001 0.000010"}) {
        // The texts have six decimals already, so nothing is lost in rounding and an exact match
        // can be asked for. The last one also shows that small values are written out in full,
        // without an exponent.
        const QString text = QString::fromLatin1(written);
        EXPECT_EQ(VXColor::descriptionForNSColor(VXColor::colorFromDescription(text)), text);
        // None of these texts has a red of 0, so the image lookup of colorWithName does not come
        // into play.
        EXPECT_EQ(name(colorWithName(text)), text);
    }
}

TEST(ColorName, LooksForAnImageOnlyWhenRedIsZero)
{
    // Text without a leading number reads as red 0, the case in which an image of that name is
    // looked for. None is found, so opaque black stands. "0 0 1" takes the same way and stays
    // blue.
    expectColor(colorWithName(QStringLiteral("Not a colour")), {0, 0, 0, 1});
    expectColor(colorWithName(QStringLiteral("0 0 1")), {0, 0, 1, 1});
    expectColor(colorWithName(QStringLiteral("1 0 0")), {1, 0, 0, 1});
    expectColor(colorWithName(QStringLiteral("0.5/0.25")), {0.5, 0.5, 0.5, 0.25});
    EXPECT_TRUE(colorWithName(QStringLiteral("NoiseFull")).isPattern());
    // The "#" form is not part of colour names.
    expectColor(colorWithName(QStringLiteral("#FF0000")), {0, 0, 0, 1});
}

TEST(ColorName, StyleKitEntriesComeFirst)
{
    const QString kit = QStringLiteral("TestStyleKit");
    VXStyleKitRegistry::registerColor(kit, QStringLiteral("accent"), [] { return Color::calibratedRGB(0, 0, 1, 1); });
    // An entry may exist and still answer with an empty colour. That counts as no answer, and the
    // word "nothing" is then read as text, which gives opaque black.
    VXStyleKitRegistry::registerColor(kit, QStringLiteral("nothing"), [] { return Color(); });
    expectColor(colorWithName(QStringLiteral("accent"), kit), {0, 0, 1, 1});
    // Missing entries, unknown kits, empty answers and no kit all read the name as a description.
    expectColor(colorWithName(QStringLiteral("nothing"), kit), {0, 0, 0, 1});
    expectColor(colorWithName(QStringLiteral("0 1 0"), kit), {0, 1, 0, 1});
    // Entries belong to their kit: "accent" is registered under TestStyleKit only, so here it is
    // just a word without a number.
    expectColor(colorWithName(QStringLiteral("accent"), QStringLiteral("OtherKit")), {0, 0, 0, 1});
    // With a kit argument, even an absent one, the "#" form is read. The call with the name alone
    // gives black for such text.
    expectColor(colorWithName(QStringLiteral("#00FF00"), std::nullopt), {0, 1, 0, 1});

    const GradientStops stops{{0.0, Color::deviceRGB(1, 0, 0, 1)}, {1.0, Color::deviceRGB(0, 0, 1, 1)}};
    // The stops are captured by value, so the registered function has its own copy and does not
    // depend on this test's local variable.
    VXStyleKitRegistry::registerGradient(kit, QStringLiteral("sky"), [stops] { return stops; });
    EXPECT_EQ(gradientWithName(QStringLiteral("sky"), kit), stops);
    // No gradient has this name, so it is read as colour text, and a single colour makes a
    // gradient of two stops.
    EXPECT_EQ(gradientWithName(QStringLiteral("1 0 0"), kit).size(), 2);
}

TEST(ColorFromHsv, CoversEverySector)
{
    // Hue runs from 0 to 1, and six times the hue gives the sector and the fraction within it. For
    // {0.25, 0.5, 0.8} that is 1.5: sector 1, fraction 0.5. Then p = 0.8 * (1 - 0.5) = 0.4 and q =
    // 0.8 * (1 - 0.5 * 0.5) = 0.6, and sector 1 is (q, v, p) = (0.6, 0.8, 0.4). For -0.1 the
    // product is -0.6, which rounds down to -1 with fraction 0.4, so q is 0.6. With saturation 0
    // the hue has no effect.
    const struct {
        VXColor::HSV hsv;
        Rgba expected;
    } cases[] = {
        {{0.3, 0, 0.4}, {0.4, 0.4, 0.4, 1}},
        {{0, 1, 1}, {1, 0, 0, 1}},
        {{1.0 / 6, 1, 1}, {1, 1, 0, 1}},
        {{2.0 / 6, 1, 1}, {0, 1, 0, 1}},
        {{3.0 / 6, 1, 1}, {0, 1, 1, 1}},
        {{4.0 / 6, 1, 1}, {0, 0, 1, 1}},
        {{5.0 / 6, 1, 1}, {1, 0, 1, 1}},
        {{1.0 / 12, 1, 1}, {1, 0.5, 0, 1}},
        {{1.0, 1, 1}, {1, 0, 1, 1}},  // a full turn is sector 6, read as the last one: (v, p, q)
        {{0.5, 0.5, 0.8}, {0.4, 0.8, 0.8, 1}},
        {{0.25, 0.5, 0.8}, {0.6, 0.8, 0.4, 1}},
        {{-0.1, 1, 1}, {1, 0, 0.6, 1}},  // out of range below: (v, p, q)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hsv.hue);
        // p, q and t are worked out in single precision.
        expectColor(VXColor::colorFromHsv(c.hsv), c.expected, 1e-6);
    }
}

TEST(GradientString, WritesAndReadsStops)
{
    const GradientStops stops{{0.0, Color::calibratedRGB(0, 0, 0, 0)}, {1.0, Color::calibratedRGB(1, 1, 1, 1)}};
    const QString text = QStringLiteral("0.000000 0.000000 0.000000 0.000000 0.000000 "
                                        "1.000000 1.000000 1.000000 1.000000 1.000000");
    EXPECT_EQ(stringRepresentation(stops), text);
    // Compared as text because writing has just been checked on its own, so a difference here
    // points to the reading.
    EXPECT_EQ(stringRepresentation(gradientWithString(text)), text);
    EXPECT_EQ(stringRepresentation({}), QString());
    // Stops in single precision are written back as read, not moved by a 16-bit store.
    const QString exact = QStringLiteral("0.000000 0.300000 0.250980 0.752941 0.125490 "
                                         "0.333333 0.700000 0.100000 0.900000 1.000000");
    EXPECT_EQ(stringRepresentation(gradientWithString(exact)), exact);
}

TEST(GradientString, ReadsEveryCountOfPieces)
{
    // Each stop as written: location, red, green, blue, alpha.
    const auto numbersOf = [](const QString &text) {
        // The result is one flat list, five numbers to a stop, so a table row can be compared
        // number by number without spelling out six decimals.
        QList<double> numbers;
        for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers.append(piece.toDouble());
        return numbers;
    };
    // Three pieces or none are one colour, used at 0 and at 1. Eight pieces are two colours of
    // four, placed at 0 and 1. Other counts shown are taken in fives with the location first, and
    // what is left over is dropped with a warning: "1 0 0 1 0 0 1" becomes one stop at 1, blue
    // with alpha 0, and loses its last two pieces.
    const struct {
        const char *text;
        QList<double> stops;
        bool warns;
    } cases[] = {
        {"1 0 0", {0, 1, 0, 0, 1, 1, 1, 0, 0, 1}, false},
        {"", {0, 0, 0, 0, 1, 1, 0, 0, 0, 1}, false},
        {"1 0 0 1 0 0 1 0.5", {0, 1, 0, 0, 1, 1, 0, 0, 1, 0.5}, false},
        {"0.5 1 0 0 1 9", {0.5, 1, 0, 0, 1}, true},
        {"0 1 1 1 1 0.25 0 0 0 1 7 7", {0, 1, 1, 1, 1, 0.25, 0, 0, 0, 1}, true},
        {"0.333333333 0.1 0.2 0.3 0.4", {0.333333, 0.1, 0.2, 0.3, 0.4}, false},
        {"1 0 0 1 0 0 1", {1, 0, 0, 1, 0}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case has its own capture, so a warning from an earlier row cannot satisfy a later
        // one.
        LogCapture log;
        const QList<double> written = numbersOf(stringRepresentation(gradientWithString(QString::fromLatin1(c.text))));
        // The loop below indexes both lists together, so unequal lengths have to end the test
        // here.
        ASSERT_EQ(written.size(), c.stops.size());
        for (qsizetype i = 0; i < written.size(); ++i)
            EXPECT_NEAR(written[i], c.stops[i], 1e-6) << "number " << i;
        EXPECT_EQ(log.contains(QStringLiteral("Warning: Number of Gradient Components is not a multiple of 5:\n")),
                  c.warns);
    }
}
