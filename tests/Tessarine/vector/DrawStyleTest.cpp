/*
 * Checks how SVG style text becomes a fill and an optional line, and how both survive being
 * archived. Style text is first split into properties, which are then read against a set of
 * definitions that supplies gradients and the default cap and join. A large table covers the
 * reading rules, including input that is ignored or replaced by a fallback with a logged warning.
 * The archive tests send styles through an encoder and decoder in memory and then feed hand-made
 * value maps to the decoders to see malformed ones refused.
 */
#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXVectorDefinitions.h"

#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::LogCapture;

namespace {

using vectortest::red;
const VXRGBColor black(0, 0, 0, 1);

// Has no colour because every line in the table is expected to be black. Absent dashes and an
// empty dash list are different results.
struct LineExpectation {
    double width;
    LineCap cap;
    LineJoin join;
    std::optional<QList<double>> dashes;
};

// An absent style stands for an element without style text, and an absent line means that nothing
// is stroked. A null warning means the log is not checked, not that it has to be empty.
struct StyleCase {
    std::optional<QString> style;
    VXFillStyle fill;
    std::optional<LineExpectation> line;
    const char *warning;
};

// Builds a new gradient on each call, so comparing two results tests equality by value.
VXGradient twoColourGradient()
{
    return VXGradient({red, black}, VXGradientType::linear({0, 0}, {10, 0}));
}

// Passes through the encoder's value map only, so a style has to be rebuilt entirely from what was
// written.
VXDrawStyle roundTrip(const VXDrawStyle &style)
{
    ArchiveEncoder encoder;
    style.encode(encoder);
    return VXDrawStyle::decode(ArchiveDecoder(encoder.values()));
}

}  // namespace

TEST(DrawStyleTest, StyleTextSplitsWithoutTrimming)
{
    // Splitting at semicolons gives four pieces. The blank stays part of the key " stroke", the
    // colon inside url(a:b) stays in the value, "broken" has no colon and is dropped, and the
    // later fill replaces the first. That leaves two entries.
    const auto properties = svgStyleAttributes(QStringLiteral("fill:#F00; stroke:url(a:b);broken;fill:none"));
    EXPECT_EQ(properties.value(QStringLiteral("fill")), QStringLiteral("none"));
    EXPECT_EQ(properties.value(QStringLiteral(" stroke")), QStringLiteral("url(a:b)"));
    EXPECT_EQ(properties.size(), 2);
    EXPECT_TRUE(svgStyleAttributes(QString()).isEmpty());
}

TEST(DrawStyleTest, ReadsFillAndStrokeFromStyleText)
{
    VXVectorDefinitions definitions;
    // Only g1 is defined, so the reference to g2 in the table misses and falls back to white.
    definitions.setGradients({{QStringLiteral("g1"), twoColourGradient()}});
    // What a stroke gets when the text names nothing else: width 1 and the round cap and join of
    // untouched definitions.
    const LineExpectation blackLine{1.0, LineCap::round, LineJoin::round, std::nullopt};
    // Values are matched strictly. A blank before a number makes it unreadable, so "fill-opacity:
    // 0.5" leaves red opaque, and a width counts only with its px, so "2" keeps 1. Opacity applies
    // to hex and rgb() colours but not to the word black. Unreadable dash entries are skipped one
    // by one: "4, 2,x,3" gives 4 and 3, while "none" gives an empty list. An unmatched join word
    // such as "Round" yields miter, although naming no join at all yields round.
    const StyleCase cases[] = {
        {std::nullopt, VXFillStyle::color(black), std::nullopt, nullptr},
        {QStringLiteral("stroke:#000"), VXFillStyle::color(black), blackLine, nullptr},
        {QStringLiteral("fill:none"), VXFillStyle::none(), std::nullopt, nullptr},
        {QStringLiteral("fill:#F00;fill-opacity:0.5"), VXFillStyle::color({1, 0, 0, 0.5}), std::nullopt, nullptr},
        {QStringLiteral("fill:#F00;fill-opacity: 0.5"), VXFillStyle::color(red), std::nullopt, nullptr},
        // Numbers no saved form can keep count as absent.
        {QStringLiteral("fill:#F00;fill-opacity:nan"), VXFillStyle::color(red), std::nullopt, nullptr},
        {QStringLiteral("stroke:#000;stroke-width:infpx"), VXFillStyle::color(black), blackLine, nullptr},
        {QStringLiteral("fill:black;fill-opacity:0.5"), VXFillStyle::color(black), std::nullopt, nullptr},
        {QStringLiteral("fill:rgb(255,0,0);fill-opacity:0.25"), VXFillStyle::color({1, 0, 0, 0.25}), std::nullopt, nullptr},
        {QStringLiteral("fill:url(#g1)"), VXFillStyle::gradient(twoColourGradient()), std::nullopt, nullptr},
        {QStringLiteral("fill:url(#g2)"), VXFillStyle::color(VXRGBColor::white()), std::nullopt,
         "Warning: cannot find url 'g2'"},
        {QStringLiteral("fill: #F00"), VXFillStyle::color(black), std::nullopt, "Warning: unknown color ' #F00'"},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-width:2px"), VXFillStyle::color(red),
         LineExpectation{2, LineCap::round, LineJoin::round, std::nullopt}, nullptr},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-width:2"), VXFillStyle::color(red), blackLine, nullptr},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-width: 2px"), VXFillStyle::color(red), blackLine, nullptr},
        {QStringLiteral("fill:#F00;stroke:none;stroke-width:3px"), VXFillStyle::color(red), std::nullopt, nullptr},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-dasharray:4,2"), VXFillStyle::color(red),
         LineExpectation{1, LineCap::round, LineJoin::round, QList<double>{4, 2}}, nullptr},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-dasharray:4, 2,x,3"), VXFillStyle::color(red),
         LineExpectation{1, LineCap::round, LineJoin::round, QList<double>{4, 3}}, nullptr},
        {QStringLiteral("fill:#F00;stroke:#000;stroke-dasharray:none"), VXFillStyle::color(red),
         LineExpectation{1, LineCap::round, LineJoin::round, QList<double>{}}, nullptr},
        {QStringLiteral("stroke:#000;stroke-linecap:Round;stroke-linejoin:Round"), VXFillStyle::color(black),
         LineExpectation{1, LineCap::round, LineJoin::miter, std::nullopt}, nullptr},
        {QStringLiteral("stroke:#000;stroke-linecap:butt;stroke-linejoin:bevel"), VXFillStyle::color(black),
         LineExpectation{1, LineCap::butt, LineJoin::bevel, std::nullopt}, nullptr},
        // A gradient reference is not looked up for lines: it is a colour word, black.
        {QStringLiteral("fill:none;stroke:url(#g1)"), VXFillStyle::none(), blackLine, "Warning: unknown color 'url(#g1)'"},
    };
    for (const StyleCase &c : cases) {
        SCOPED_TRACE(c.style.value_or(QStringLiteral("(no style)")).toStdString());
        // Made anew for each case and before the parsing, so that a warning logged by an earlier
        // row cannot satisfy this one.
        LogCapture log;
        const VXDrawStyle style = VXDrawStyle::fromSVGStyle(c.style, definitions);
        EXPECT_TRUE(style.fillStyle == c.fill);
        // Has to stop the test on a mismatch, because the checks below dereference the line.
        ASSERT_EQ(style.lineStyle.has_value(), c.line.has_value());
        if (c.line) {
            EXPECT_TRUE(style.lineStyle->color == black);
            EXPECT_EQ(style.lineStyle->width, c.line->width);
            EXPECT_EQ(style.lineStyle->capStyle, c.line->cap);
            EXPECT_EQ(style.lineStyle->joinStyle, c.line->join);
            EXPECT_EQ(style.lineStyle->dashPattern, c.line->dashes);
        }
        if (c.warning) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.warning))) << log.lines().join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST(DrawStyleTest, LinesThatNameNoCapOrJoinTakeTheDefinitions)
{
    VXVectorDefinitions definitions;
    // Square and bevel differ from the round defaults seen above, so they can only have come from
    // these definitions.
    definitions.setLineCap(LineCap::square);
    definitions.setLineJoin(LineJoin::bevel);
    const VXDrawStyle style = VXDrawStyle::fromSVGStyle(QStringLiteral("stroke:#000"), definitions);
    ASSERT_TRUE(style.lineStyle);
    EXPECT_EQ(style.lineStyle->capStyle, LineCap::square);
    EXPECT_EQ(style.lineStyle->joinStyle, LineJoin::bevel);
}

TEST(DrawStyleTest, FillEqualityComparesKindAndValue)
{
    // With alpha 0 both colours are invisible, and their differing red and green do not count.
    EXPECT_TRUE(VXFillStyle::color({1, 0, 0, 0}) == VXFillStyle::color({0, 1, 0, 0}));
    EXPECT_FALSE(VXFillStyle::color(red) == VXFillStyle::color(black));
    EXPECT_TRUE(VXFillStyle::none() == VXFillStyle::none());
    // No fill and a clear fill are separate kinds, even though neither carries a colour here.
    EXPECT_FALSE(VXFillStyle::none() == VXFillStyle::clear());
    EXPECT_FALSE(VXFillStyle::color(black) == VXFillStyle::none());
    EXPECT_TRUE(VXFillStyle::gradient(twoColourGradient()) == VXFillStyle::gradient(twoColourGradient()));
}

TEST(DrawStyleTest, CodedFormsReadBack)
{
    // Each entry gives the line first and then the fill. Together they cover the four kinds of
    // fill, a style with and without a line, a dash list and its absence, and a width of 0, which
    // has to come back as 0 and not as a default.
    const VXDrawStyle styles[] = {
        {std::nullopt, VXFillStyle::none()},
        {std::nullopt, VXFillStyle::clear()},
        {VXLineStyle{{0.1, 0.2, 0.3, 0.4}, 2.5, LineCap::square, LineJoin::bevel, QList<double>{4, 2, 1}},
         VXFillStyle::color({0.5, 0.25, 1, 0.75})},
        {VXLineStyle{black, 0, LineCap::butt, LineJoin::miter, std::nullopt}, VXFillStyle::gradient(twoColourGradient())},
    };
    for (const VXDrawStyle &style : styles) {
        const VXDrawStyle decoded = roundTrip(style);
        EXPECT_TRUE(decoded.fillStyle == style.fillStyle);
        // Presence is compared first, so a line lost or invented by the archive ends the test
        // before it is dereferenced.
        ASSERT_EQ(decoded.lineStyle.has_value(), style.lineStyle.has_value());
        if (style.lineStyle) {
            EXPECT_TRUE(decoded.lineStyle->color == style.lineStyle->color);
            EXPECT_EQ(decoded.lineStyle->width, style.lineStyle->width);
            EXPECT_EQ(decoded.lineStyle->capStyle, style.lineStyle->capStyle);
            EXPECT_EQ(decoded.lineStyle->joinStyle, style.lineStyle->joinStyle);
            EXPECT_EQ(decoded.lineStyle->dashPattern, style.lineStyle->dashPattern);
        }
    }
}

TEST(DrawStyleTest, FillDecodingTakesWebColoursAndRefusesUnknownKinds)
{
    // Takes a raw value map, which allows forms that the encoder would not write.
    const auto decodeFill = [](const QVariantMap &values) { return VXFillStyle::decode(ArchiveDecoder(values)); };
    // Kind 2 is a colour fill. Its colour may be a hex string, which is read as opaque, but a
    // colour word such as "green" is refused.
    EXPECT_TRUE(decodeFill({{"type", 2}, {"color", "#00FF00"}}) == VXFillStyle::color({0, 1, 0, 1}));
    EXPECT_THROW(decodeFill({{"type", 2}, {"color", "green"}}), ArchiveError);
    // 4 and -1 lie just outside the known kinds and must throw instead of turning into some
    // default fill.
    EXPECT_THROW(decodeFill({{"type", 4}}), ArchiveError);
    EXPECT_THROW(decodeFill({{"type", -1}}), ArchiveError);
    EXPECT_THROW(decodeFill({{"type", 3}}), ArchiveError) << "a gradient fill needs its gradient";
    EXPECT_THROW(decodeFill({}), ArchiveError);
    EXPECT_THROW(VXDrawStyle::decode(ArchiveDecoder({})), ArchiveError) << "the fill is required";
    // Colour and width alone do not make up a complete line.
    EXPECT_THROW(VXLineStyle::decode(ArchiveDecoder({{"color", QVariantList{0, 0, 0, 1}}, {"width", 1}})), ArchiveError);
}
