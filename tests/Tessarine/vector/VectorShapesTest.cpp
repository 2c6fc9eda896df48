/*
 * Checks the rectangle, ellipse, text and use nodes that the factory makes from SVG elements. A
 * snippet is parsed, its root element goes to the factory, and the test casts the result to the
 * class it expects, where null means that no such node was made. From there the tests look at
 * geometry, pixels, or a copy sent through the archive. Use nodes depend on definitions that hold
 * the image they name, both when first read and again when restored. The font tests need the
 * DejaVu Sans and DejaVu Serif families installed.
 */
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorEllipse.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorRect.h"
#include "Tessarine/vector/VXVectorText.h"
#include "Tessarine/vector/VXVectorUse.h"
#include "Tessarine/vector/VXXMLDocument.h"
#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::LogCapture;

namespace {

// The node the factory makes of one element, read against the definitions.
std::shared_ptr<VXVectorNode> nodeOf(const QByteArray &element, VXVectorDefinitions &definitions)
{
    // Null stands both for text that cannot be parsed and for an element the factory makes no node
    // of.
    const auto xml = VXXMLDocument::fromData(element);
    return xml ? VXVectorNode::node(*xml->rootNode(), definitions) : nullptr;
}

// For elements that refer to nothing: the definitions are empty and live only for this call.
std::shared_ptr<VXVectorNode> nodeOf(const QByteArray &element)
{
    VXVectorDefinitions definitions;
    return nodeOf(element, definitions);
}

// Sends a node through its saved form and casts the copy to the same class, so null means that the
// kind changed on the way. With the default definitions, names of images or clips have nothing to
// be found in.
template <typename Node>
std::shared_ptr<Node> restored(const Node &node, const VXVectorDefinitions &definitions = VXVectorDefinitions::empty())
{
    ArchiveEncoder encoder;
    node.encode(encoder);
    return std::dynamic_pointer_cast<Node>(VXVectorNode::node(ArchiveDecoder(encoder.values()), definitions));
}

// Definitions holding a 2 x 2 opaque red image under "logo".
VXVectorDefinitions definitionsWithLogo()
{
    QImage pixels(2, 2, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    VXVectorDefinitions definitions;
    // The key is the part of a reference after "#", so "#logo" finds this image.
    definitions.setImages({{QStringLiteral("logo"), VXVectorEmbeddedImage{QSizeF(2, 2), pixels, std::nullopt}}});
    return definitions;
}

}  // namespace

TEST(VectorShapesTest, ReadsRectanglesWithPlainNumbersOnly)
{
    // The whole attribute has to be a number. A unit, a leading space or a percent sign makes it
    // 0, as does a missing attribute, while exponents and hexadecimal are read: "1e1" is 10 and
    // "0x10" is 16. A bad value affects only its own attribute. The rx in the second row is
    // accepted and has no effect on the outline.
    const struct {
        const char *element;
        QRectF rect;
    } cases[] = {
        {R"svg(<rect x="1" y="2" width="30" height="40"/>)svg", QRectF(1, 2, 30, 40)},
        {R"svg(<rect x="5px" y="2" width="30" height="40" rx="5"/>)svg", QRectF(0, 2, 30, 40)},
        {R"svg(<rect x=" 5" y="2"/>)svg", QRectF(0, 2, 0, 0)},
        {R"svg(<RECT x="1e1" y="0x10" width="50%"/>)svg", QRectF(10, 16, 0, 0)},
    };
    for (const auto &c : cases) {
        const auto rect = std::dynamic_pointer_cast<VXVectorRect>(nodeOf(c.element));
        ASSERT_TRUE(rect) << c.element;
        EXPECT_EQ(rect->rect(), c.rect) << c.element;
        GraphicsPath square;
        square.addRect(c.rect);
        EXPECT_EQ(rect->path(), square) << "corners stay square: " << c.element;
    }
}

TEST(VectorShapesTest, ReadsCirclesAndEllipses)
{
    // A readable r wins over rx and ry and sets both radii, for ellipses as well as circles. When
    // r cannot be read, as with "five", rx and ry are used, and one that is missing counts as 0.
    const struct {
        const char *element;
        QPointF center;
        QSizeF radii;
    } cases[] = {
        {R"svg(<circle cx="10" cy="20" r="5" rx="7"/>)svg", QPointF(10, 20), QSizeF(5, 5)},
        {R"svg(<circle r="five" rx="3" ry="4"/>)svg", QPointF(0, 0), QSizeF(3, 4)},
        {R"svg(<ellipse cx="1" r="2"/>)svg", QPointF(1, 0), QSizeF(2, 2)},
        {R"svg(<ellipse cx="1" cy="2" rx="3"/>)svg", QPointF(1, 2), QSizeF(3, 0)},
    };
    for (const auto &c : cases) {
        const auto ellipse = std::dynamic_pointer_cast<VXVectorEllipse>(nodeOf(c.element));
        ASSERT_TRUE(ellipse) << c.element;
        EXPECT_EQ(ellipse->center(), c.center) << c.element;
        EXPECT_EQ(ellipse->radii(), c.radii) << c.element;
    }
    const auto circle = std::dynamic_pointer_cast<VXVectorEllipse>(
        nodeOf(R"svg(<circle cx="50" cy="50" r="40" style="fill:#000000"/>)svg"));
    const QImage image = vectortest::drawn(*circle);
    EXPECT_EQ(image.pixel(50, 50), qRgba(0, 0, 0, 255));
    // The circle's top is at y = 50 - 40 = 10, so row 12 is just inside. The point (15, 15) is
    // about 49 from the centre and therefore outside, though within the box.
    EXPECT_EQ(image.pixel(50, 12), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0) << "the corner of the box lies outside the circle";
}

TEST(VectorShapesTest, WritingAnOutlineKeepsItsBoxAndDropsTheTransform)
{
    // The raw strings carry a delimiter of their own because attribute values such as this matrix
    // contain a bracket followed by a quote, which would end a plain raw string.
    auto rect = std::dynamic_pointer_cast<VXVectorRect>(
        nodeOf(R"svg(<rect width="10" height="10" transform="matrix(2,0,0,2,0,0)" style="fill:#000"/>)svg"));
    ASSERT_TRUE(rect);
    // Besides checking the scaled box, this call fills the cached bounds, so the last check on the
    // rectangle can show that setting an outline discards them.
    EXPECT_EQ(rect->bounds(), QRectF(0, 0, 20, 20));
    GraphicsPath rotated;
    rotated.move({0, 5});
    rotated.addLine({5, 0});
    rotated.addLine({10, 5});
    rotated.addLine({5, 10});
    rotated.closeSubpath();
    // The node stays a rectangle: of the diamond it keeps only the surrounding box, 0 to 10 both
    // ways. The outline is taken as already in final coordinates, so the scale by 2 goes and the
    // bounds shrink from 20 to 10.
    rect->setPath(rotated);
    EXPECT_EQ(rect->rect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(rect->transform(), std::nullopt);
    EXPECT_EQ(rect->bounds(), QRectF(0, 0, 10, 10)) << "the old bounds are not kept";

    VXVectorEllipse ellipse;
    GraphicsPath curve;
    curve.move({0, 0});
    curve.addCurve({10, 0}, {0, 20}, {10, 20});
    // The curve's box is 10 by 20 from the origin, which gives the centre (5, 10) and radii of
    // half its size.
    ellipse.setPath(curve);
    EXPECT_EQ(ellipse.center(), QPointF(5, 10)) << "control points count";
    EXPECT_EQ(ellipse.radii(), QSizeF(5, 10));
    EXPECT_EQ(ellipse.path(), ellipse.path());
}

TEST(VectorShapesTest, RectanglesAndEllipsesSaveTheirGeometryAndOutline)
{
    const auto rect = std::dynamic_pointer_cast<VXVectorRect>(nodeOf(R"svg(<rect x="1" y="2" width="3" height="4"/>)svg"));
    ArchiveEncoder encoder;
    rect->encode(encoder);
    EXPECT_EQ(encoder.values().value("type"), QStringLiteral("Rect"));
    // The outline is stored next to the rectangle's own numbers.
    EXPECT_FALSE(encoder.values().value("path").toString().isEmpty());
    EXPECT_EQ(restored(*rect)->rect(), QRectF(1, 2, 3, 4));

    const auto ellipse = std::dynamic_pointer_cast<VXVectorEllipse>(nodeOf(R"svg(<ellipse cx="1" cy="2" rx="3" ry="4"/>)svg"));
    const auto back = restored(*ellipse);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->center(), QPointF(1, 2));
    EXPECT_EQ(back->radii(), QSizeF(3, 4));
}

TEST(VectorShapesTest, ReadsFontStyles)
{
    // Spans all rows, since the warning for the colour in the last one is looked for after the
    // loop.
    LogCapture log;
    // Sizes are read as a plain number or with "px"; a space after the colon or another unit
    // leaves the default of 12. Families are split at commas, then stripped of spaces and quotes.
    // Empty pieces are dropped before the stripping, so "A,,B" gives two names while "A, ,B" keeps
    // a blank one. Of the fills here only the rgb() form sets a colour; the others leave black.
    const struct {
        const char *style;
        QStringList families;
        double size;
        VXRGBColor color;
    } cases[] = {
        {"font-size:18px", {}, 18, VXRGBColor::black()},
        {"font-size:18", {}, 18, VXRGBColor::black()},
        {"font-size: 18px", {}, 12, VXRGBColor::black()},
        {"font-size:1.5em", {}, 12, VXRGBColor::black()},
        {"font-family:'Helvetica Neue', Arial", {"Helvetica Neue", "Arial"}, 12, VXRGBColor::black()},
        {"font-family:A,,B", {"A", "B"}, 12, VXRGBColor::black()},
        {"font-family:A, ,B", {"A", "", "B"}, 12, VXRGBColor::black()},
        {"fill:rgb(255,0,0);fill-opacity:0.5", {}, 12, VXRGBColor(1, 0, 0, 0.5)},
        {"fill:none", {}, 12, VXRGBColor::black()},
        {"fill:#FF0000", {}, 12, VXRGBColor::black()},
    };
    for (const auto &c : cases) {
        const VXVectorFontStyle style{QString::fromLatin1(c.style)};
        EXPECT_EQ(style.families, c.families) << c.style;
        EXPECT_EQ(style.size, c.size) << c.style;
        EXPECT_EQ(style.color, c.color) << c.style;
        // The colour stores its alpha as a float, so the expected double is narrowed before
        // comparing.
        EXPECT_EQ(style.attributes.foregroundColor.alphaF(), float(c.color.a)) << c.style;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: unknown color '#FF0000'")));
}

TEST(VectorShapesTest, MatchesInstalledFontsByNameFamilyAndStyle)
{
    // An entry can be a full font name, a PostScript name, a family or a style. The list is not an
    // order of preference as in CSS: the entries together describe one font, so "DejaVu Sans
    // Bold", "DejaVu Sans" and "Bold" agree on the bold face.
    const struct {
        QStringList families;
        const char *family;
        const char *style;
    } cases[] = {
        {{"DejaVu Sans"}, "DejaVu Sans", "Book"},
        {{"DejaVu Sans Bold"}, "DejaVu Sans", "Bold"},
        {{"DejaVuSerif-Bold"}, "DejaVu Serif", "Bold"},
        {{"DejaVu Sans Bold", "DejaVu Sans", "Bold"}, "DejaVu Sans", "Bold"},
    };
    for (const auto &c : cases) {
        const QFont font = VXVectorFontStyle::font(c.families, 18);
        EXPECT_EQ(font.family(), QLatin1String(c.family)) << c.families.join(",").toStdString();
        EXPECT_EQ(font.styleName(), QLatin1String(c.style)) << c.families.join(",").toStdString();
        EXPECT_EQ(font.pointSizeF(), 18);
    }
    // A name and a family that no installed font has together give the default font.
    EXPECT_EQ(VXVectorFontStyle::font({"DejaVu Sans Bold", "DejaVu Serif"}, 12).family(), QFont().family());
    EXPECT_EQ(VXVectorFontStyle::font({}, 12).family(), QFont().family());
}

TEST(VectorShapesTest, ReadsTextElements)
{
    // Only text directly inside the element counts: words in a tspan are left out, and an element
    // with no direct text gives no node. Spaces are kept and entities decoded. Positions accept
    // "px", unlike a rectangle's coordinates, but "10em" becomes 0. The element name has to be
    // lower case here, although "RECT" and "G" are accepted for other nodes.
    const struct {
        const char *element;
        std::optional<QString> text;
        QPointF position;
    } cases[] = {
        {R"svg(<text x="10px" y="10">Fish &amp; Chips</text>)svg", QStringLiteral("Fish & Chips"), QPointF(10, 10)},
        {R"svg(<text x="10em" y="4">  spaced  </text>)svg", QStringLiteral("  spaced  "), QPointF(0, 4)},
        {R"svg(<text><tspan>inner</tspan></text>)svg", std::nullopt, QPointF()},
        {R"svg(<text>a<tspan>inner</tspan>b</text>)svg", QStringLiteral("ab"), QPointF()},
        {R"svg(<text/>)svg", std::nullopt, QPointF()},
        {R"svg(<Text>upper</Text>)svg", std::nullopt, QPointF()},
        {R"svg(<TEXT>upper</TEXT>)svg", std::nullopt, QPointF()},
    };
    for (const auto &c : cases) {
        const auto text = std::dynamic_pointer_cast<VXVectorText>(nodeOf(c.element));
        ASSERT_EQ(bool(text), bool(c.text)) << c.element;
        if (!text)
            continue;
        EXPECT_EQ(text->text(), *c.text) << c.element;
        EXPECT_EQ(text->position(), c.position) << c.element;
        // A text reports an empty rectangle whatever it says and wherever it stands.
        EXPECT_EQ(text->bounds(), QRectF(0, 0, 0, 0)) << c.element;
    }
}

TEST(VectorShapesTest, DrawsTextUprightOnItsBaselineAndSavesIt)
{
    // Two capital I's have no part below the baseline and straight stems, which gives the ink box
    // clear edges.
    const auto text = std::dynamic_pointer_cast<VXVectorText>(nodeOf(
        R"svg(<text x="10" y="60" style="font-family:DejaVu Sans Bold;font-size:40px;fill:rgb(0,0,255)">II</text>)svg"));
    ASSERT_TRUE(text);
    const QImage image = vectortest::drawn(*text);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.bottom(), 60) << "glyphs stand on the baseline";
    EXPECT_GE(ink.top(), 20) << "a 40-unit font reaches up about 30 units";
    EXPECT_GE(ink.left(), 10);
    // Two columns in from the left edge and at half height the sample lies within the first stem,
    // away from its smoothed border.
    EXPECT_EQ(qBlue(image.pixel(ink.left() + 2, ink.center().y())), 255);
    EXPECT_FALSE(text->node(QPointF(ink.center()), {}, std::nullopt)) << "a text is never hit";

    const auto back = restored(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), text->text());
    EXPECT_EQ(back->position(), text->position());
    EXPECT_EQ(back->fontStyle().families, text->fontStyle().families);
    EXPECT_EQ(back->fontStyle().size, 40);
    EXPECT_EQ(back->fontStyle().color, VXRGBColor(0, 0, 1, 1));
    // The font is looked up again from the saved families and size, and has to come out equal to
    // the first one.
    EXPECT_EQ(back->fontStyle().attributes.font, text->fontStyle().attributes.font);
}

TEST(VectorShapesTest, ReadsUseReferences)
{
    const VXVectorDefinitions definitions = definitionsWithLogo();
    // A reference must start with "#": without it no node is made, while a bare "#" gives a node
    // with no image. "100px" is read as a width, but "100 pt" is not, and then the whole rectangle
    // is zero, position included. An opacity that is not a number is dropped, and one above 1 is
    // kept as written.
    const struct {
        const char *element;
        bool made;
        bool hasImage;
        QString name;
        QRectF bounds;
        std::optional<double> opacity;
    } cases[] = {
        {R"svg(<use xlink:href="#logo" x="10" y="20" width="100" height="50"/>)svg", true, true, "logo", QRectF(10, 20, 100, 50), std::nullopt},
        {R"svg(<use xlink:href="#logo" x="10" y="20" width="100px" height="50" opacity="0.5"/>)svg", true, true, "logo", QRectF(10, 20, 100, 50), 0.5},
        {R"svg(<use xlink:href="#logo" x="10" y="20" width="100 pt" height="50" opacity="half"/>)svg", true, true, "logo", QRectF(0, 0, 0, 0), std::nullopt},
        {R"svg(<use xlink:href="#" opacity="2"/>)svg", true, false, "", QRectF(0, 0, 0, 0), 2.0},
        {R"svg(<use xlink:href="logo"/>)svg", false, false, "", QRectF(), std::nullopt},
        {R"svg(<use xlink:href=""/>)svg", false, false, "", QRectF(), std::nullopt},
        {R"svg(<use/>)svg", false, false, "", QRectF(), std::nullopt},
    };
    for (const auto &c : cases) {
        // The factory helper takes definitions it may change, so each row works on its own copy.
        VXVectorDefinitions copy = definitions;
        const auto use = std::dynamic_pointer_cast<VXVectorUse>(nodeOf(c.element, copy));
        ASSERT_EQ(bool(use), c.made) << c.element;
        if (!use)
            continue;
        EXPECT_EQ(bool(use->image()), c.hasImage) << c.element;
        EXPECT_EQ(use->name(), c.name) << c.element;
        EXPECT_EQ(use->bounds(), c.bounds) << c.element;
        EXPECT_EQ(use->opacity(), c.opacity) << c.element;
        // Resolving the image decides whether the node survives flattening; the node with the bare
        // "#" is made and then falls out here.
        EXPECT_EQ(bool(use->flattened(std::nullopt)), c.hasImage) << "an unresolved use drops out: " << c.element;
    }
}

TEST(VectorShapesTest, DrawsTheImageStretchedAtItsOpacity)
{
    VXVectorDefinitions definitions = definitionsWithLogo();
    const auto use = std::dynamic_pointer_cast<VXVectorUse>(
        nodeOf(R"svg(<use xlink:href="#logo" x="10" y="20" width="60" height="30" opacity="0.5"/>)svg", definitions));
    ASSERT_TRUE(use);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    use->draw(painter);
    // Read while the painter is still active, because its state is gone once painting ends.
    EXPECT_EQ(painter.opacity(), 1.0) << "the alpha is restored";
    painter.end();
    // Half of 255 is 127.5, so the tolerance of 1 lets the result round either way.
    EXPECT_NEAR(qAlpha(image.pixel(40, 35)), 128, 1) << "half alpha";
    EXPECT_GT(qRed(image.pixel(40, 35)), 100);
    EXPECT_EQ(qGreen(image.pixel(40, 35)), 0);
    // The 2 x 2 image is stretched over columns 10 to 69 and rows 20 to 49. This is the last pixel
    // inside; (70, 50) and (9, 19) are the nearest diagonal neighbours outside.
    EXPECT_NEAR(qAlpha(image.pixel(69, 49)), 128, 1);
    EXPECT_EQ(qAlpha(image.pixel(70, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(9, 19)), 0);

    ArchiveEncoder encoder;
    VXVectorUse plain;
    plain.encode(encoder);
    // An opacity that was not set is left out of the form, so reading can tell it apart from an
    // opacity of 1.
    EXPECT_FALSE(encoder.values().contains("opacity"));
    const auto back = restored(*use, definitions);
    EXPECT_TRUE(back->image());
    EXPECT_EQ(back->opacity(), 0.5);
    EXPECT_EQ(back->bounds(), QRectF(10, 20, 60, 30));
    // With empty definitions the name is kept but there is nothing to find, so whoever restores a
    // use has to supply the images too.
    EXPECT_FALSE(restored(*use)->image()) << "the image is looked up again, not saved";
}
