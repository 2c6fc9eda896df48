/*
 * Exercises what vector nodes have in common: reading attributes from XML, choosing a node class
 * by element name, combining transforms with the parent's, announcing changes, and drawing into a
 * target rectangle. Nodes come either from XML elements built in memory or from the square helper
 * of the shared test support. Clips are found through the definitions object handed to the
 * constructor, so a clip must be registered there before the node that names it is built. Tests
 * that look at log output open a capture before the calls they check, and the geometry test
 * flattens its node before asking for bounds.
 */
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "VectorTestSupport.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace Tessarine;
using platform::foundation::LogCapture;
using platform::foundation::NotificationCenter;
using vectortest::square;

namespace {

// Passes no value for the last constructor argument, so what a test sees depends on the name and
// attributes alone.
VXXMLNode xmlElement(const QString &name, const VXXMLNode::Attributes &attributes = {})
{
    return VXXMLNode(name, attributes, std::nullopt);
}


}  // namespace

TEST(VectorNodeTest, ReadsMatrixTransformTextOnly)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QTransform> expected;
        const char *warning;
    };
    // The text must start with "matrix(" exactly, so a leading space is refused, while anything
    // after the closing bracket is ignored. Numbers are split at commas only, which makes the
    // space-separated matrix count as 1 component. The component message also covers numbers that
    // cannot be read: a space after a comma or "inf" gives the right count of 6 and is still
    // refused.
    const Case cases[] = {
        {QStringLiteral("matrix(2,0,0,2,5,5)"), QTransform(2, 0, 0, 2, 5, 5), nullptr},
        {QStringLiteral("matrix(1,0.5,-0.5,1,1e1,-3)trailing"), QTransform(1, 0.5, -0.5, 1, 10, -3), nullptr},
        {QStringLiteral("rotate(30)"), std::nullopt, "Warning: SVG Matrix String not recognized 'rotate(30)'"},
        {QStringLiteral(" matrix(1,0,0,1,0,0)"), std::nullopt, "Warning: SVG Matrix String not recognized ' matrix(1,0,0,1,0,0)'"},
        {QStringLiteral("matrix()"), std::nullopt, "Warning: SVG Matrix String not recognized 'matrix()'"},
        {QStringLiteral("matrix)1,0,0,1,0,0("), std::nullopt, "not recognized"},
        {std::nullopt, std::nullopt, "Warning: SVG Matrix String not recognized 'nil'"},
        {QStringLiteral("matrix(1,0,0,1)"), std::nullopt, "Warning: SVG Matrix String has 4 components (not 6) 'matrix(1,0,0,1)'"},
        {QStringLiteral("matrix(1, 0, 0, 1, 10, 20)"), std::nullopt, "has 6 components (not 6)"},
        {QStringLiteral("matrix(1 0 0 1 10 20)"), std::nullopt, "has 1 components (not 6)"},
        {QStringLiteral("matrix(1,0,0,1,inf,0)"), std::nullopt, "has 6 components (not 6)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(none)")).toStdString());
        // One capture for each case, so the check for an empty log is about that row's text alone.
        LogCapture log;
        EXPECT_EQ(svgMatrix(c.text), c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.warning))) << log.lines().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
    // The factors are hypot(m11, m21) and hypot(m12, m22): here hypot(3, 0) = 3 and hypot(4, 2),
    // about 4.47. Pairing the numbers the other way would give 5 and 2. The translation of 9 has
    // no effect.
    EXPECT_EQ(scaleFactors(QTransform(3, 4, 0, 2, 9, 9)), QSizeF(3, std::hypot(4.0, 2.0)));
}

TEST(VectorNodeTest, ReadsTheCommonAttributes)
{
    VXVectorDefinitions definitions;
    const auto clip = std::make_shared<VXVectorClip>();
    // The key is the name as it stands after "#" in the url, underscore included.
    definitions.setClipPath(QStringLiteral("_clip1"), clip);

    LogCapture log;
    const VXVectorGroup group(xmlElement(QStringLiteral("g"), {{QStringLiteral("transform"), QStringLiteral("rotate(30)")},
                                                            {QStringLiteral("id"), QStringLiteral("layer")},
                                                            {QStringLiteral("clip-path"), QStringLiteral("url(#_clip1)")},
                                                            {QStringLiteral("modified"), QStringLiteral("true")}}),
                              definitions);
    EXPECT_FALSE(group.transform().has_value()) << "an unreadable transform leaves none";
    EXPECT_EQ(group.id(), QStringLiteral("layer"));
    EXPECT_EQ(group.clip(), clip);
    EXPECT_TRUE(group.isModified());
    EXPECT_EQ(group.tag(), 0);

    // The flag is compared with its case: "true" sets it in the group above, "TRUE" leaves it
    // false here. A missing id stays without a value and does not become an empty text.
    const VXVectorGroup other(xmlElement(QStringLiteral("g"), {{QStringLiteral("clip-path"), QStringLiteral("url(#clip1)")},
                                                            {QStringLiteral("modified"), QStringLiteral("TRUE")}}),
                              definitions);
    EXPECT_EQ(other.clip(), nullptr) << "only ids beginning with an underscore are found";
    EXPECT_FALSE(other.isModified());
    EXPECT_FALSE(other.id().has_value());
}

// Element names match in any case, so "G" and "Path" work. A name the factory does not build gives
// null, where reading an archive with an unknown type gives a plain node.
TEST(VectorNodeTest, FactoryMakesNodesByElementNameInAnyCase)
{
    VXVectorDefinitions definitions;
    const auto group = VXVectorNode::node(xmlElement(QStringLiteral("G")), definitions);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->typeName(), QStringLiteral("Group"));
    const auto path = VXVectorNode::node(xmlElement(QStringLiteral("Path"), {{QStringLiteral("d"), QStringLiteral("M0,0L1,1")}}),
                                         definitions);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->typeName(), QStringLiteral("Path"));
    for (const char *name : {"svg", "defs", "clipPath", "image", "linearGradient", "unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VXVectorNode::node(xmlElement(QString::fromLatin1(name)), definitions), nullptr);
    }
}

TEST(VectorNodeTest, FullTransformAppliesOwnTransformThenParents)
{
    // The child scales first and the parent moves the result: (1, 1) becomes (2, 2), then (102,
    // 2). The opposite order would give (202, 2).
    auto parent = std::make_shared<VXVectorGroup>();
    parent->setTransform(QTransform::fromTranslate(100, 0));
    auto child = square(0, 0, 1, VXRGBColor::black());
    child->setTransform(QTransform::fromScale(2, 2));
    parent->appendChild(child);

    EXPECT_EQ(child->fullTransform().map(QPointF(1, 1)), QPointF(102, 2));
    EXPECT_EQ(child->drawingTransform().map(QPointF(1, 1)), QPointF(102, 2));
    // Flattening puts the incoming transform into the node itself, so a node marked as flattened
    // leaves its parents out; applying them again would count them twice. Only the child's own
    // scale is left and (1, 1) maps to (2, 2).
    child->setFlattened(true);
    EXPECT_EQ(child->fullTransform().map(QPointF(1, 1)), QPointF(2, 2));
    EXPECT_EQ(child->drawingTransform().map(QPointF(1, 1)), QPointF(2, 2));
}

TEST(VectorNodeTest, ModifiedPostsOnlyWhenItTurnsTrue)
{
    auto node = square(0, 0, 1, VXRGBColor::black());
    int posts = 0;
    // The observer is tied to this one node, and its callback holds a reference to the local
    // counter. The center is shared by the whole process, so the token has to be removed before
    // the counter goes out of scope.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VXVectorNode::didModifyNotification(), node.get(), [&](const auto &) { ++posts; });
    node->setModified(true);
    node->setModified(true);
    EXPECT_EQ(posts, 1);
    node->setModified(false);
    EXPECT_EQ(posts, 1);
    // Clearing the flag posts nothing but arms it again, so this is a second change from false to
    // true and the count reaches 2.
    node->setModified(true);
    EXPECT_EQ(posts, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(VectorNodeTest, RemovingAClipIsLogged)
{
    auto node = square(0, 0, 1, VXRGBColor::black());
    LogCapture log;
    node->setClip(nullptr);
    EXPECT_TRUE(log.lines().isEmpty());
    node->setClip(std::make_shared<VXVectorClip>());
    // Only taking away a clip that was set writes the message. Clearing an empty clip and setting
    // a new one are both silent, which is why the log holds exactly one entry.
    node->setClip(nullptr);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Deleted")});
}

// The tree is root(first, inner(innerFirst, innerLast)). innerLast ends its group and that group
// ends root, so nothing follows it on either level; root has no parent and therefore nothing after
// it.
TEST(VectorNodeTest, SuccessorLooksUpTheTree)
{
    auto root = std::make_shared<VXVectorGroup>();
    auto first = square(0, 0, 1, VXRGBColor::black());
    auto inner = std::make_shared<VXVectorGroup>();
    auto innerFirst = square(0, 0, 1, VXRGBColor::black());
    auto innerLast = square(0, 0, 1, VXRGBColor::black());
    root->appendChild(first);
    root->appendChild(inner);
    inner->appendChild(innerFirst);
    inner->appendChild(innerLast);
    EXPECT_TRUE(first->hasSuccessor());
    EXPECT_TRUE(innerFirst->hasSuccessor());
    EXPECT_FALSE(innerLast->hasSuccessor());
    EXPECT_FALSE(root->hasSuccessor());
}

TEST(VectorNodeTest, DrawingIntoATargetMapsTheBoundsOntoIt)
{
    auto node = square(10, 10, 10, VXRGBColor(1, 0, 0, 1));
    // Flattening changes the node in place, so the returned pointer can be dropped here.
    node->flattened(std::nullopt);
    ASSERT_EQ(node->bounds(), QRectF(10, 10, 10, 10));

    struct Case {
        QRectF target;
        QPoint inside;
        QPoint outside;
    };
    // At the origin, and away from it: the bounds' corner lands on the target's corner.
    const Case cases[] = {{QRectF(0, 0, 20, 20), {19, 19}, {21, 21}}, {QRectF(30, 40, 20, 20), {49, 59}, {29, 39}}};
    for (const Case &c : cases) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        node->draw(painter, c.target);
        // Painting is ended before the pixels are read.
        painter.end();
        EXPECT_EQ(image.pixel(c.target.topLeft().toPoint()), qRgba(255, 0, 0, 255));
        EXPECT_EQ(image.pixel(c.inside), qRgba(255, 0, 0, 255));
        EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0);
    }
}
