/*
 * Checks how the definitions an SVG drawing shares (gradients, embedded images, clip paths, and
 * the fill, clip and line settings of the root style) are read, used for drawing and archived.
 * ReadDrawing loads a fixture file with its definitions and node tree, while element() turns a
 * snippet of XML into a node for testing one reader at a time. Input that cannot be read mostly
 * falls back to a default, in several cases with a warning, so the tests hold a LogCapture while
 * they read.
 */
#include "Tessarine/vector/VXGradient+SVG.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXXMLDocument.h"
#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;

namespace {

using vectortest::blue;
using vectortest::red;

std::unique_ptr<VXXMLDocument> fixture(const QString &name)
{
    return VXXMLDocument::fromURL(QUrl::fromLocalFile(testsupport::testDataPath(name)));
}

// An element parsed from XML text.
std::shared_ptr<VXXMLNode> element(const QString &xml)
{
    // Only the root node is handed out, so callers work with it after this local document is gone.
    // Text that gives no document returns null.
    const auto document = VXXMLDocument::fromData(xml.toUtf8());
    return document ? document->rootNode() : nullptr;
}

// Reads the drawing as a document does: the first "defs" with the root's style, then the tree.
struct ReadDrawing {
    std::unique_ptr<VXXMLDocument> xml;
    VXVectorDefinitions definitions;
    std::shared_ptr<VXVectorGroup> root;

    explicit ReadDrawing(const QString &name) : xml(fixture(name))
    {
        const auto defs = xml->rootNode()->children(QStringLiteral("defs"));
        // A drawing without "defs" passes null, and the style settings still come from the root
        // element.
        definitions = VXVectorDefinitions(defs.isEmpty() ? nullptr : defs.first().get(),
                                          xml->rootNode()->attribute(QStringLiteral("style")));
        // The definitions have to be filled before this call, because the fills in the tree look
        // up their gradients in them by id.
        root = VXVectorGroup::fromSVG(*xml->rootNode(), definitions);
    }

    std::shared_ptr<VXVectorPath> path(int index) const
    {
        // The result is null when the child at this index is not a path, for example a group.
        return std::dynamic_pointer_cast<VXVectorPath>(root->childNodes().at(index));
    }
};

QColor pixel(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace

TEST(VectorDefinitionsTest, ReadsGradientsImagesAndDocumentSettings)
{
    LogCapture log;
    const ReadDrawing drawing(QStringLiteral("gradients.svg"));
    const VXVectorDefinitions &definitions = drawing.definitions;

    EXPECT_EQ(definitions.gradients().keys(), (QStringList{QStringLiteral("g1"), QStringLiteral("g2"), QStringLiteral("loop")}))
        << "children without id and deeper elements are not read";
    const VXGradient g1 = definitions.gradients().find(QStringLiteral("g1")).value();
    EXPECT_EQ(g1.type, VXGradientType::linear({0, 0}, {100, 0}));
    EXPECT_EQ(g1.colors, (QList<VXRGBColor>{red, blue}));
    EXPECT_EQ(g1.locations, (QList<double>{0, 1}));
    EXPECT_FALSE(g1.transform);
    const VXGradient g2 = definitions.gradients().find(QStringLiteral("g2")).value();
    EXPECT_EQ(g2.type, VXGradientType::radial({150, 50}, 40));
    EXPECT_EQ(g2.colors, (QList<VXRGBColor>{VXRGBColor::white(), VXRGBColor(0, 0, 0, 0.5)}));
    // A gradient that names itself is read once, from its own (missing) stops.
    EXPECT_EQ(definitions.gradients().find(QStringLiteral("loop")).value().colors,
              (QList<VXRGBColor>{VXRGBColor::white(), VXRGBColor::black()}));

    ASSERT_TRUE(definitions.images().contains(QStringLiteral("i1")));
    EXPECT_EQ(definitions.images().value(QStringLiteral("i1")).size, QSizeF(3, 2));

    EXPECT_EQ(definitions.fillRule(), PathFillRule::winding);
    EXPECT_EQ(definitions.clipRule(), PathFillRule::evenOdd);
    EXPECT_EQ(definitions.lineCap(), LineCap::square);
    EXPECT_EQ(definitions.lineJoin(), LineJoin::round);

    // The fills find their gradients by id; a missing id falls back to white.
    EXPECT_EQ(drawing.path(0)->style().fillStyle, VXFillStyle::gradient(g1));
    EXPECT_EQ(drawing.path(1)->style().fillStyle, VXFillStyle::gradient(g2));
    EXPECT_EQ(drawing.path(2)->style().fillStyle, VXFillStyle::color(VXRGBColor::white()));
    EXPECT_EQ(drawing.path(3)->style().lineStyle->capStyle, LineCap::square);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: cannot find url 'nowhere'")));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: no color stops for gradient found")));
}

TEST(VectorDefinitionsTest, GradientFillsDrawFromTheirDefinitions)
{
    LogCapture quiet;
    const ReadDrawing drawing(QStringLiteral("gradients.svg"));
    // Drawing goes through the flattened form, which may be absent, so the test stops here before
    // dereferencing it.
    const auto flat = drawing.root->flattened(std::nullopt);
    ASSERT_TRUE(flat);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent pixels makes the alpha checks below measure the fill alone, with
    // no background mixed in.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    flat->draw(painter);
    // Painting is finished before the pixels are read back from the image.
    painter.end();

    // Linear from red at x 0 to blue at x 100.
    EXPECT_GT(pixel(image, 2, 20).red(), 240);
    EXPECT_GT(pixel(image, 97, 20).blue(), 240);
    // At x 50 of 100 the red share is one half, about 128 of 255. The tolerance allows for
    // sampling at pixel centres and for rounding.
    EXPECT_NEAR(pixel(image, 50, 20).red(), 128, 8);
    // Radial: white at the centre, the last colour (half-transparent black) beyond the circle.
    EXPECT_GT(pixel(image, 150, 47).red(), 230) << "the line runs through the centre";
    // This point lies 45 right of and 45 above the centre, about 64 away and so outside the radius
    // of 40. The last colour continues there, with an alpha of 0.5 * 255, about 128.
    EXPECT_NEAR(pixel(image, 195, 5).alpha(), 128, 3);
    EXPECT_LT(pixel(image, 195, 5).red(), 5);
    // The missing gradient gave a white fill.
    EXPECT_EQ(pixel(image, 7, 2), QColor(Qt::white));
}

TEST(VectorDefinitionsTest, GradientElementsReadTheirGeometry)
{
    LogCapture log;
    EXPECT_FALSE(VXGradientSVG::gradient(*element(QStringLiteral("<pattern id='p'/>"))));
    EXPECT_TRUE(log.lines().isEmpty()) << "other elements are not gradients, and say nothing";

    struct Case {
        const char *xml;
        VXGradientType type;
    };
    // A value that is not a plain number counts as missing. So r='50%' gives the default radius
    // 1.0 and x1='10%' gives 0, and the leading blank in x2=' 3' makes that 0 as well, while y1
    // and y2 beside them are read. An exponent is accepted: 2e1 is 20.
    const Case cases[] = {
        {"<radialGradient/>", VXGradientType::radial({0, 0}, 1.0)},
        {"<radialGradient cx='5' cy='6' r='50%'/>", VXGradientType::radial({5, 6}, 1.0)},
        {"<radialGradient r='2e1'/>", VXGradientType::radial({0, 0}, 20)},
        {"<linearGradient x1='10%' y1='1' x2=' 3' y2='4'/>", VXGradientType::linear({0, 1}, {0, 4})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(VXGradientSVG::gradient(*element(QString::fromLatin1(c.xml)))->type, c.type);
    }

    const auto transformed =
        VXGradientSVG::gradient(*element(QStringLiteral("<linearGradient gradientTransform='matrix(2,0,0,2,5,5)'/>")));
    // The six numbers go into QTransform in the order written: scale by 2, then shift by 5, so (1,
    // 1) maps to (7, 7).
    EXPECT_EQ(transformed->transform, QTransform(2, 0, 0, 2, 5, 5));
    // Cleared so that the warning checked below can come only from the rotate() transform.
    log.clear();
    const auto rotated = VXGradientSVG::gradient(*element(QStringLiteral("<linearGradient gradientTransform='rotate(9)'/>")));
    // A transform that is not understood costs only the transform; the gradient itself is still
    // returned.
    EXPECT_FALSE(rotated->transform);
    EXPECT_TRUE(log.contains(QStringLiteral("SVG Matrix String not recognized 'rotate(9)'")));

    // Every gradient read is a gradient of its own.
    const auto xml = element(QStringLiteral("<linearGradient/>"));
    // Even two reads of the same element give different ids, so an id cannot serve to recognise
    // equal gradients.
    EXPECT_NE(VXGradientSVG::gradient(*xml)->id(), VXGradientSVG::gradient(*xml)->id());
}

TEST(VectorDefinitionsTest, StopsGiveColoursAndMatchingLocations)
{
    struct Case {
        const char *stops;
        QList<VXRGBColor> colors;
        // No value means that the offsets were given up, either because their count differs from
        // that of the colours or because there are no stops.
        std::optional<QList<double>> locations;
        const char *warning;
    };
    const VXRGBColor halfGreen(0, 1, 0, 0.5);
    // Colours and offsets are collected separately and then compared by count. In the second case
    // the percentages are not read, which leaves 2 colours and 0 locations. In the third, three
    // offsets are read but only one colour: "none" gives no colour, the stop-color attribute is
    // ignored in favour of the style, and the element that is no stop adds nothing. Without stops
    // the colours are white and black.
    const Case cases[] = {
        {"<stop offset='0.25' style='stop-color:#0F0;stop-opacity:0.5'/><stop offset='1' style='stop-color:black'/>",
         {halfGreen, VXRGBColor::black()}, QList<double>{0.25, 1}, nullptr},
        {"<stop offset='0%' style='stop-color:#F00'/><stop offset='100%' style='stop-color:#00F'/>",
         {red, blue}, std::nullopt, "Warning: Color (2) and Locations (0) don't match up."},
        {"<stop offset='0' style='stop-color:none'/><stop offset='1' style='stop-color:#00F'/>"
         "<stop offset='1' stop-color='#F00'/><other style='stop-color:#F00'/>",
         {blue}, std::nullopt, "Warning: Color (1) and Locations (3) don't match up."},
        {"", {VXRGBColor::white(), VXRGBColor::black()}, std::nullopt, "Warning: no color stops for gradient found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stops);
        LogCapture log;
        const auto [colors, locations] =
            VXGradientSVG::colorStops(*element(QStringLiteral("<linearGradient>%1</linearGradient>").arg(QLatin1String(c.stops))));
        EXPECT_EQ(colors, c.colors);
        EXPECT_EQ(locations, c.locations);
        // A null warning demands complete silence, so matching stops must not log anything at all.
        if (c.warning)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.warning))) << log.lines().join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(VectorDefinitionsTest, FillRuleNamesAndLaterIdsWin)
{
    struct Case {
        std::optional<QString> name;
        PathFillRule rule;
        bool warns;
    };
    // A missing name is an ordinary case and gives evenOdd without a word. The name "nonzero" is
    // not a known one in this reader: it yields winding, but with a warning.
    const Case cases[] = {
        {std::nullopt, PathFillRule::evenOdd, false},
        {QStringLiteral("evenodd"), PathFillRule::evenOdd, false},
        {QStringLiteral("winding"), PathFillRule::winding, false},
        {QStringLiteral("nonzero"), PathFillRule::winding, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.value_or(QStringLiteral("(none)")).toStdString());
        LogCapture log;
        EXPECT_EQ(pathFillRule(c.name), c.rule);
        EXPECT_EQ(log.contains(QStringLiteral("Warning: Unknown SVG Fill Rule ") + c.name.value_or(QString())), c.warns);
    }

    // Two gradients of different kinds share the id, so the kind found shows which one was kept:
    // the radial one, read last.
    const auto defs = element(QStringLiteral("<defs><linearGradient id='a' x2='1'/><radialGradient id='a'/></defs>"));
    LogCapture quiet;
    const VXVectorDefinitions definitions(defs.get(), QStringLiteral("clip-rule:winding;stroke-linejoin:bevel"));
    EXPECT_EQ(definitions.gradients().find(QStringLiteral("a")).value().type.kind(), VXGradientType::Kind::radial);
    EXPECT_EQ(definitions.clipRule(), PathFillRule::winding);
    // The style string names neither a fill rule nor a line cap, so this check and the one for the
    // cap show the defaults, evenOdd and round.
    EXPECT_EQ(definitions.fillRule(), PathFillRule::evenOdd);
    EXPECT_EQ(definitions.lineJoin(), LineJoin::bevel);
    EXPECT_EQ(definitions.lineCap(), LineCap::round);
}

TEST(VectorDefinitionsTest, SavedDefinitionsReadBack)
{
    LogCapture quiet;
    ReadDrawing drawing(QStringLiteral("gradients.svg"));
    auto clip = std::make_shared<VXVectorClip>();
    clip->setId(QStringLiteral("_c"));
    clip->appendChild(vectortest::square(1, 2, 3));
    // The clip is registered in code under the same id that it carries itself, so the copy can be
    // checked for both the key and the id.
    drawing.definitions.setClipPath(QStringLiteral("_c"), clip);

    ArchiveEncoder encoder;
    drawing.definitions.encode(encoder);
    // The values pass through real binary property list data, so anything that such a list cannot
    // hold would show up here; decoding encoder.values() directly would miss it.
    const auto stored = PropertyList::read(*PropertyList::write(encoder.values(), PropertyList::Format::Binary));
    ASSERT_TRUE(stored);
    const VXVectorDefinitions copy = VXVectorDefinitions::decode(ArchiveDecoder(stored->toMap()));

    EXPECT_EQ(copy.gradients(), drawing.definitions.gradients());
    ASSERT_EQ(copy.images().keys(), QStringList{QStringLiteral("i1")});
    const VXVectorEmbeddedImage &image = copy.images().find(QStringLiteral("i1")).value();
    EXPECT_EQ(image.size, QSizeF(3, 2));
    EXPECT_EQ(image.image.pixelColor(1, 0).alpha(), 128) << "an image with alpha travels as PNG";
    EXPECT_EQ(copy.fillRule(), PathFillRule::winding);
    EXPECT_EQ(copy.lineCap(), LineCap::square);
    ASSERT_TRUE(copy.clipPathById().contains(QStringLiteral("_c")));
    const auto copiedClip = copy.clipPathById().value(QStringLiteral("_c"));
    EXPECT_EQ(copiedClip->id(), QStringLiteral("_c"));
    // The count must hold before the first child is accessed below.
    ASSERT_EQ(copiedClip->childNodes().size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<VXVectorPath>(copiedClip->childNodes()[0])->path(),
              vectortest::square(1, 2, 3)->path());

    for (const char *key : {"gradients", "images", "fillRule", "clipRule", "lineCap", "lineJoin", "clipPathById"}) {
        SCOPED_TRACE(key);
        // Each round starts from a full copy, so exactly one key is missing at a time. Every one
        // of the seven is required: decoding must throw and not put a default in its place.
        QVariantMap damaged = encoder.values();
        damaged.remove(QString::fromLatin1(key));
        EXPECT_THROW(VXVectorDefinitions::decode(ArchiveDecoder(damaged)), ArchiveError);
    }
}
