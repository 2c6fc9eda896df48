/*
 * Checks the colour helpers and the sampler factory against values worked out by hand. Colours are
 * taken apart into hue, saturation and value or lightness, built back from such triples, and read
 * from and printed to their stored text; hues are fractions of a full turn, so green is 1/3.
 * Refused text and a missing image both show up as an empty optional.
 */
#include "library/filters/CheckedSampler.h"
#include "library/filters/HueAndColorStrings.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QImage>

using platform::foundation::Color;
using QVXExtension::ColorTriple;

namespace {

void expectTriple(const ColorTriple &actual, const ColorTriple &expected, const char *what)
{
    // The analysis is held to double precision: a result that had passed through single precision
    // would miss 0.2 / 1.8 by more than 1e-12.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " component " << i;
}

// The conversions work in single precision, as the kernels do.
void expectColour(const Color &actual, double r, double g, double b, const char *what)
{
    EXPECT_NEAR(actual.red(), r, 1e-6) << what;
    EXPECT_NEAR(actual.green(), g, 1e-6) << what;
    EXPECT_NEAR(actual.blue(), b, 1e-6) << what;
    // A triple carries no alpha, so the colour made from it must be exactly opaque.
    EXPECT_EQ(actual.alpha(), 1.0) << what;
}

}  // namespace

TEST(ColorExtension, AnalysesColoursIntoHueSaturationValueAndLightness)
{
    struct Case {
        const char *what;
        double r, g, b;
        // Pale red has M = 1 and m = 0.8, so its HSL saturation is 0.2 / 1.8; the common formula
        // would divide by 2 - 1.8 and give 1. Magenta-red has a raw hue of (0 - 0.5) / 1 / 6 =
        // -1/12, which becomes 11/12 after adding a full turn.
        ColorTriple hsv, hsl;
    } cases[] = {
        {"red", 1, 0, 0, {0, 1, 1}, {0, 1, 0.5}},
        {"dark green", 0, 0.5, 0, {1.0 / 3, 1, 0.5}, {1.0 / 3, 1, 0.25}},
        {"black", 0, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"grey", 0.5, 0.5, 0.5, {0, 0, 0.5}, {0, 0, 0.5}},
        // The saturation stays d / (M + m) above half lightness.
        {"pale red", 1, 0.8, 0.8, {0, 0.2, 1}, {0, 0.2 / 1.8, 0.9}},
        // A negative raw hue folds into 0 to 1.
        {"magenta-red", 1, 0, 0.5, {11.0 / 12, 1, 1}, {11.0 / 12, 1, 0.5}},
        {"blue", 0, 0, 1, {2.0 / 3, 1, 1}, {2.0 / 3, 1, 0.5}},
    };
    for (const Case &test : cases) {
        const Color colour = Color::deviceRGB(test.r, test.g, test.b, 1);
        expectTriple(QVXExtension::hsv(colour), test.hsv, test.what);
        expectTriple(QVXExtension::hsl(colour), test.hsl, test.what);
    }
}

TEST(ColorExtension, MakesColoursFromHueSaturationValue)
{
    expectColour(QVXExtension::colorForHSV({0, 1, 1}), 1, 0, 0, "red");
    expectColour(QVXExtension::colorForHSV({1.0 / 3, 1, 0.5}), 0, 0.5, 0, "green");
    expectColour(QVXExtension::colorForHSV({0.5, 0.5, 1}), 0.5, 1, 1, "cyan tint");
    const Color fullTurn = QVXExtension::colorForHSV({1, 0.6, 0.8});
    const Color noTurn = QVXExtension::colorForHSV({0, 0.6, 0.8});
    expectColour(fullTurn, noTurn.red(), noTurn.green(), noTurn.blue(), "hue 1 is hue 0");
    expectColour(QVXExtension::colorForHSV({0.7, 0, 0.3}), 0.3, 0.3, 0.3, "no saturation ignores the hue");
}

TEST(ColorExtension, MakesColoursFromHueSaturationLightness)
{
    expectColour(QVXExtension::colorForHSL({0.4, 0, 0.25}), 0.25, 0.25, 0.25, "grey");
    expectColour(QVXExtension::colorForHSL({0, 1, 0.5}), 1, 0, 0, "red");
    expectColour(QVXExtension::colorForHSL({2.0 / 3, 1, 0.25}), 0, 0, 0.5, "dark blue");
    // Lightness 0.75 at full saturation spreads the channels from 0.5 to 1. Taking this colour
    // apart by d / (M + m) gives 0.5 / 1.5, so above half lightness the two directions are not
    // inverses.
    expectColour(QVXExtension::colorForHSL({1.0 / 6, 1, 0.75}), 1, 1, 0.5, "light yellow");
}

TEST(ColorExtension, ReadsAndPrintsTheColourTextOfStoredSettings)
{
    const struct Case {
        const char *text;
        bool read;
        // Compared only for text that is read, so the 0 in refused rows is a filler.
        double alpha;
    } cases[] = {
        {"0.5 0.25 1 0.75", true, 0.75}, {"1 0 0", true, 1}, {"1  0 0 1", true, 1},
        {"1 0", false, 0}, {"1 0 0 1 1", false, 0}, {"red 0 0", false, 0}, {"inf 0 0 1", false, 0},
        {"nan 0 0 1", false, 0}, {"", false, 0},
    };
    for (const Case &test : cases) {
        const auto colour = QVXExtension::colorWithString(QString::fromLatin1(test.text));
        ASSERT_EQ(colour.has_value(), test.read) << test.text;
        if (colour) {
            EXPECT_EQ(colour->alpha(), test.alpha) << test.text;
        }
    }
    // Values such as 0.3 have no exact binary form, so printing must find the short decimal again.
    for (const char *written : {"0.5 0.25 1 0.75", "0.3 0.7 0.1 0.9", "0.251 0.7529 1 0.1255"}) {
        const QString text = QString::fromLatin1(written);
        EXPECT_EQ(QVXExtension::stringRepresentation(*QVXExtension::colorWithString(text)), text);
    }
    // An empty optional never equals a colour, so this also fails if the text is refused.
    EXPECT_EQ(Color::deviceRGB(0.3, 0.7, 0.1, 0.9), QVXExtension::colorWithString(QStringLiteral("0.3 0.7 0.1 0.9")));
}

TEST(SamplerExtension, AMissingImageIsReportedAndGivesNoSampler)
{
    platform::foundation::LogCapture log;
    EXPECT_FALSE(QVXExtension::samplerWithNonNilImage({}).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: Trying to create Sampler with nil image")});

    // Emptied so that the final check covers the successful call alone.
    log.clear();
    QImage bitmap(4, 2, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::white);
    platform::imaging::SamplerOptions options;
    options.wrap = platform::imaging::SamplerOptions::Wrap::Clamp;
    const auto sampler = QVXExtension::samplerWithNonNilImage(platform::imaging::Image::fromBitmap(bitmap), options);
    ASSERT_TRUE(sampler.has_value());
    EXPECT_EQ(sampler->options().wrap, platform::imaging::SamplerOptions::Wrap::Clamp);
    EXPECT_EQ(sampler->extent(), QRectF(0, 0, 4, 2));
    EXPECT_TRUE(log.lines().isEmpty());
}
