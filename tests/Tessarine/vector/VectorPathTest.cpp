/*
 * Follows path nodes from SVG outline and style text to bounds, pixels, hit tests, collected line
 * paths and the saved form. The drawing tests build a flattened node with pathNode, paint it
 * through the shared drawn helper or a painter of their own, and sample single pixels picked to
 * tell one rule from another. Tests about flattening itself build the node directly and pass the
 * transform they need. The fill style decides more than colour: it also picks the winding rule and
 * whether pixels are painted or erased.
 */
#include "Tessarine/vector/SVGPathData.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "VectorTestSupport.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::NotificationCenter;
using vectortest::drawn;

namespace {

// A five-pointed star in one closed stroke, its tips 40 units from the centre (50, 50). The
// outline winds twice around the inner pentagon and once around each arm, so (50, 50) is empty
// under the even-odd rule and filled under the non-zero rule, while (50, 20) is filled under both.
const QString starText = QStringLiteral("M50,10L73.511,82.361L11.958,37.639L88.042,37.639L26.489,82.361Z");
using vectortest::blue;
using vectortest::red;

// Returns the node it made and not the result of flattening, which is null for a style that draws
// nothing. With no outer transform, coordinates in the text are also the pixel coordinates the
// tests sample.
std::shared_ptr<VXVectorPath> pathNode(const QString &text, const VXDrawStyle &style)
{
    auto node = std::make_shared<VXVectorPath>(svgPath(text), style);
    node->flattened(std::nullopt);
    return node;
}

VXDrawStyle fillOnly(const VXFillStyle &fill) { return VXDrawStyle{std::nullopt, fill}; }

// Caps are fixed to butt, so a dash has exactly the length given; round or square caps would
// lengthen each dash into its gap.
VXLineStyle line(double width, const VXRGBColor &color = VXRGBColor::black(), LineJoin join = LineJoin::round,
                 std::optional<QList<double>> dashes = std::nullopt)
{
    return VXLineStyle{color, width, LineCap::butt, join, dashes};
}


}  // namespace

TEST(VectorPathTest, ReadsOutlineAndStyleFromSVG)
{
    const VXXMLNode element(QStringLiteral("path"),
                            {{QStringLiteral("d"), QStringLiteral("M0,0L10,0")},
                             {QStringLiteral("style"), QStringLiteral("fill:none;stroke:#F00")},
                             {QStringLiteral("id"), QStringLiteral("edge")}},
                            std::nullopt);
    const VXVectorPath path(element, VXVectorDefinitions::empty());
    EXPECT_EQ(path.path(), svgPath(QStringLiteral("M0,0L10,0")));
    EXPECT_TRUE(path.style().fillStyle == VXFillStyle::none());
    ASSERT_TRUE(path.style().lineStyle);
    EXPECT_TRUE(path.style().lineStyle->color == red);
    EXPECT_EQ(path.id(), QStringLiteral("edge"));
    // Reading a style from the element does not count as a change, although setStyle does.
    EXPECT_FALSE(path.isModified());

    // With no attributes the outline is empty and the style is what SVG prescribes: black fill and
    // no line. The default constructor below gives the reverse, a line of width 1 and no fill.
    const VXVectorPath bare(VXXMLNode(QStringLiteral("path"), {}, std::nullopt), VXVectorDefinitions::empty());
    EXPECT_TRUE(bare.path().isEmpty());
    EXPECT_TRUE(bare.style().fillStyle == VXFillStyle::color(VXRGBColor::black()));
    EXPECT_FALSE(bare.style().lineStyle.has_value());

    const VXVectorPath made;
    ASSERT_TRUE(made.style().lineStyle);
    EXPECT_EQ(made.style().lineStyle->width, 1.0);
    EXPECT_TRUE(made.style().fillStyle == VXFillStyle::none());
}

TEST(VectorPathTest, OnlyStyleChangesMarkTheNodeModified)
{
    VXVectorPath node;
    int posts = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VXVectorNode::didModifyNotification(), &node, [&](const auto &) { ++posts; });
    // A new outline leaves the flag alone and posts nothing.
    node.setPath(svgPath(QStringLiteral("M0,0L1,1")));
    EXPECT_FALSE(node.isModified());
    node.setStyle(fillOnly(VXFillStyle::color(red)));
    // The flag is already set by the style before, so two changes make one post.
    node.setStyle(fillOnly(VXFillStyle::color(blue)));
    EXPECT_TRUE(node.isModified());
    EXPECT_EQ(posts, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(VectorPathTest, NodesThatDrawNothingDropOutOfFlattening)
{
    // The style decides, not the outline: every outline in this test is empty, yet only the node
    // with neither line nor fill flattens to null.
    EXPECT_EQ(std::make_shared<VXVectorPath>(GraphicsPath(), fillOnly(VXFillStyle::none()))->flattened(std::nullopt), nullptr);
    // A clear fill counts as drawing because it erases what is below it, so such a node has to
    // stay in the tree.
    for (const VXDrawStyle &style : {fillOnly(VXFillStyle::clear()), fillOnly(VXFillStyle::color(red)),
                                     VXDrawStyle{line(1), VXFillStyle::none()}}) {
        auto node = std::make_shared<VXVectorPath>(GraphicsPath(), style);
        EXPECT_EQ(node->flattened(QTransform::fromTranslate(1, 2)), node);
        EXPECT_TRUE(node->isFlattened());
        // The transform handed to flattening ends up as the node's own.
        EXPECT_EQ(node->transform(), QTransform::fromTranslate(1, 2));
    }
}

TEST(VectorPathTest, BoundsGrowByTheScaledHalfLineWidthToWholeUnits)
{
    // Half the line width, 0.5, widens the outline to x from -0.3 to 11.2 and y from -0.3 to 0.7.
    // Rounding outwards to whole units gives -1 to 12 and -1 to 1, a box of 13 by 2.
    auto plain = pathNode(QStringLiteral("M0.2,0.2L10.7,0.2"), VXDrawStyle{line(1), VXFillStyle::none()});
    EXPECT_EQ(plain->bounds(), QRectF(-1, -1, 13, 2));

    auto scaled = std::make_shared<VXVectorPath>(svgPath(QStringLiteral("M0,0L10,0")), VXDrawStyle{line(2), VXFillStyle::none()});
    scaled->flattened(QTransform::fromScale(2, 3));
    // The outline runs from (0, 0) to (20, 0); half the width, 1, grows by the larger factor, 3.
    EXPECT_EQ(scaled->bounds(), QRectF(-3, -3, 26, 6));

    // Curve extremes count, control points do not.
    auto curve = pathNode(QStringLiteral("M0,0C0,40 10,40 10,0"), fillOnly(VXFillStyle::color(red)));
    // At its middle the curve reaches 3/4 of the control height, 0.75 * 40 = 30. There is no line,
    // so nothing is added around it.
    EXPECT_EQ(curve->bounds(), QRectF(0, 0, 10, 30));
}

TEST(VectorPathTest, ColourFillsAreEvenOddAndGradientFillsNonZero)
{
    auto colourStar = pathNode(starText, fillOnly(VXFillStyle::color(red)));
    const QImage colour = drawn(*colourStar);
    EXPECT_EQ(qAlpha(colour.pixel(50, 50)), 0) << "the inner pentagon stays empty";
    EXPECT_EQ(colour.pixel(50, 20), qRgba(255, 0, 0, 255));
    EXPECT_FALSE(colourStar->node(QPointF(50, 50), {}, std::nullopt)) << "hit tests are even-odd too";
    EXPECT_TRUE(colourStar->node(QPointF(50, 20), {}, std::nullopt));

    // Both ends are blue, so the colour is the same wherever a pixel lies and the samples depend
    // on the winding rule alone.
    const VXGradient gradient({blue, blue}, VXGradientType::linear({0, 0}, {100, 0}));
    auto gradientStar = pathNode(starText, fillOnly(VXFillStyle::gradient(gradient)));
    const QImage filled = drawn(*gradientStar);
    EXPECT_EQ(filled.pixel(50, 50), qRgba(0, 0, 255, 255));
    // The gradient is held inside the outline although its colours extend without end.
    EXPECT_EQ(qAlpha(filled.pixel(5, 5)), 0);
}

TEST(VectorPathTest, GradientsExtendTheirEndColours)
{
    const QString wide = QStringLiteral("M0,0L100,0L100,10L0,10Z");
    // The gradient runs only from x = 40 to x = 60 in a shape 100 wide, which leaves room on both
    // sides to sample the extended end colours.
    const VXGradient linear({red, blue}, VXGradientType::linear({40, 0}, {60, 0}));
    const QImage linearImage = drawn(*pathNode(wide, fillOnly(VXFillStyle::gradient(linear))));
    EXPECT_EQ(linearImage.pixel(5, 5), qRgba(255, 0, 0, 255)) << "before the start";
    EXPECT_EQ(linearImage.pixel(95, 5), qRgba(0, 0, 255, 255)) << "after the end";

    const VXGradient radial({red, blue}, VXGradientType::radial({50, 50}, 20));
    const QImage radialImage = drawn(*pathNode(QStringLiteral("M0,0L100,0L100,100L0,100Z"), fillOnly(VXFillStyle::gradient(radial))));
    // Pixels are sampled at their centres, half a pixel from the gradient's centre.
    EXPECT_GT(qRed(radialImage.pixel(50, 50)), 240) << "the first colour at the centre";
    EXPECT_LT(qBlue(radialImage.pixel(50, 50)), 15);
    EXPECT_EQ(radialImage.pixel(5, 5), qRgba(0, 0, 255, 255)) << "the last colour outside the circle";

    // The translation moves the gradient to x = 80 to 90, so column 50 lies before its start and
    // is red. Without the transform that column would lie past the end and be blue.
    const VXGradient shifted({red, blue}, VXGradientType::linear({0, 0}, {10, 0}), std::nullopt, QTransform::fromTranslate(80, 0));
    const QImage shiftedImage = drawn(*pathNode(wide, fillOnly(VXFillStyle::gradient(shifted))));
    EXPECT_EQ(shiftedImage.pixel(50, 5), qRgba(255, 0, 0, 255)) << "the gradient's transform moves it";

    // Locations that do not match the colours fill nothing; the line is still drawn.
    const VXGradient broken({red, blue}, VXGradientType::linear({0, 0}, {100, 0}), QList<double>{0});
    const QImage brokenImage =
        drawn(*pathNode(QStringLiteral("M10,10L90,10L90,90L10,90Z"), VXDrawStyle{line(4), VXFillStyle::gradient(broken)}));
    EXPECT_EQ(qAlpha(brokenImage.pixel(50, 50)), 0);
    // The line is 4 wide around y = 10 and covers rows 8 to 11.
    EXPECT_EQ(brokenImage.pixel(50, 10), qRgba(0, 0, 0, 255));
}

TEST(VectorPathTest, ClearFillsEraseWhatLiesUnder)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // The image starts opaque so that erasing shows. Painting a transparent colour in the ordinary
    // way would leave the red as it was; the clear fill has to replace the alpha with 0.
    image.fill(Qt::red);
    QPainter painter(&image);
    pathNode(QStringLiteral("M5,5L15,5L15,15L5,15Z"), fillOnly(VXFillStyle::clear()))->draw(painter);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    EXPECT_EQ(image.pixel(2, 2), qRgba(255, 0, 0, 255));
}

TEST(VectorPathTest, LinesUseAbsoluteDashesAndAMiterLimitOfTen)
{
    // Dashes of 8 on, 8 off along a line 4 wide: not 32 (8 widths) as the painter would count.
    auto dashed = pathNode(QStringLiteral("M0,10L64,10"), VXDrawStyle{line(4, VXRGBColor::black(), LineJoin::round, QList<double>{8, 8}), VXFillStyle::none()});
    const QImage dashes = drawn(*dashed);
    EXPECT_EQ(qAlpha(dashes.pixel(4, 10)), 255);
    // Column 12 is the telling sample: it falls in the gap from 8 to 16. If the pattern were
    // counted in line widths, the first dash would run to 32 and cover all three samples.
    EXPECT_EQ(qAlpha(dashes.pixel(12, 10)), 0);
    EXPECT_EQ(qAlpha(dashes.pixel(20, 10)), 255);

    // Arms 30 degrees apart: the miter reaches about 19 beyond the tip at (80, 50), past a limit
    // of 2 but within 10.
    auto corner = pathNode(QStringLiteral("M22.04,34.47L80,50L22.04,65.53"),
                           VXDrawStyle{line(10, VXRGBColor::black(), LineJoin::miter), VXFillStyle::none()});
    // The miter reaches 5 / sin(15 degrees), about 19.3, beyond the corner, so its tip is near x =
    // 99. A join cut off as a bevel would end near x = 81 and leave column 95 empty. The image is
    // wide enough to hold the tip.
    EXPECT_EQ(qAlpha(drawn(*corner, QSize(110, 100)).pixel(95, 50)), 255);
}

TEST(VectorPathTest, LinePathsCollectOnlyStrokedOutlinesWhenAsked)
{
    auto filled = pathNode(QStringLiteral("M0,0L1,0L1,1Z"), fillOnly(VXFillStyle::color(red)));
    // A node without a line adds nothing to a line path, while its outline path is available
    // whatever the style.
    EXPECT_FALSE(filled->linePath().has_value());
    ASSERT_TRUE(filled->outlinePath().has_value());
    EXPECT_EQ(*filled->outlinePath(), filled->path());

    auto stroked = std::make_shared<VXVectorPath>(svgPath(QStringLiteral("M0,0L1,0")), VXDrawStyle{line(1), VXFillStyle::none()});
    stroked->flattened(QTransform::fromTranslate(5, 0));
    GraphicsPath expected = svgPath(QStringLiteral("M0,0L1,0"));
    expected.addPath(svgPath(QStringLiteral("M5,0L6,0")));
    // The path passed in comes first and the node's outline follows it, moved by the node's
    // transform: x from 0 to 1 becomes 5 to 6.
    EXPECT_EQ(stroked->linePath(svgPath(QStringLiteral("M0,0L1,0")), std::nullopt, true), expected);
}

TEST(VectorPathTest, SaveFormKeysReadBack)
{
    VXVectorPath original(svgPath(QStringLiteral("M0,0S1,1 2,2C1e-05,3 4,5 6,7Z")),
                          VXDrawStyle{line(2.5, blue), VXFillStyle::color(red)});
    ArchiveEncoder encoder;
    original.encode(encoder);
    EXPECT_EQ(encoder.values().value(QStringLiteral("type")).toString(), QStringLiteral("Path"));
    // Whole numbers are written with ".0" and very small ones with an exponent, and the S command
    // stays an S instead of being spelled out as a C. The exact text is compared because it is the
    // stored form.
    EXPECT_EQ(encoder.values().value(QStringLiteral("path")).toString(),
              QStringLiteral("M0.0,0.0S1.0,1.0 2.0,2.0C1e-05,3.0 4.0,5.0 6.0,7.0Z"));
    const VXVectorDefinitions definitions;
    // The factory picks the class from the "type" entry, so the cast also checks that a path node
    // comes back.
    const auto decoded =
        std::dynamic_pointer_cast<VXVectorPath>(VXVectorNode::node(ArchiveDecoder(encoder.values()), definitions));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->path(), original.path());
    EXPECT_TRUE(decoded->style().fillStyle == original.style().fillStyle);
    EXPECT_EQ(decoded->style().lineStyle->width, 2.5);
    EXPECT_FALSE(decoded->isModified());

    // The two keys differ in weight: a form without "path" reads as an empty outline, one without
    // "style" is refused with an error.
    QVariantMap withoutPath = encoder.values();
    withoutPath.remove(QStringLiteral("path"));
    const auto empty =
        std::dynamic_pointer_cast<VXVectorPath>(VXVectorNode::node(ArchiveDecoder(withoutPath), definitions));
    EXPECT_TRUE(empty->path().isEmpty());
    QVariantMap withoutStyle = encoder.values();
    withoutStyle.remove(QStringLiteral("style"));
    EXPECT_THROW(VXVectorNode::node(ArchiveDecoder(withoutStyle), definitions), ArchiveError);
}
