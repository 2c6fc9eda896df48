/*
 * Reads two SVG files from the test data, flattens them and checks the tree, bounds, hits and
 * pixels that result. loadFlattened parses the file, builds a group while filling the caller's
 * definitions, and returns whatever flattening leaves, which may be a child in place of the root.
 * hitId then asks that tree which node lies at a point. The expected numbers follow from the
 * coordinates in the files, so a change to a file means working them out again.
 */
#include "Tessarine/vector/VXVectorClip.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXVectorGroup.h"
#include "Tessarine/vector/VXVectorPath.h"
#include "Tessarine/vector/VXXMLDocument.h"

#include "platform/foundation/LogCapture.h"
#include "VectorTestSupport.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace Tessarine;
using platform::foundation::LogCapture;
using vectortest::drawn;

namespace {

// The file's root element read as a group and flattened.
std::shared_ptr<VXVectorNode> loadFlattened(const QString &name, VXVectorDefinitions &definitions)
{
    const auto document = VXXMLDocument::fromURL(QUrl::fromLocalFile(testsupport::testDataPath(name)));
    if (!document)
        return nullptr;
    // Clip paths read on the way are put into the definitions passed in, which lets the caller
    // look them up afterwards. The result is null when nothing visible remains.
    return VXVectorGroup::fromSVG(*document->rootNode(), definitions)->flattened(std::nullopt);
}

// No value can mean either that nothing was hit or that the node hit has no id.
std::optional<QString> hitId(VXVectorNode &root, QPointF point)
{
    const auto hit = root.node(point, {}, std::nullopt);
    return hit ? hit->first->id() : std::nullopt;
}

}  // namespace

TEST(VectorFixtureTest, LayeredDrawingFlattensToItsGeometry)
{
    VXVectorDefinitions definitions;
    const auto root = loadFlattened(QStringLiteral("layers.svg"), definitions);
    ASSERT_TRUE(root);
    const auto group = std::dynamic_pointer_cast<VXVectorGroup>(root);
    ASSERT_TRUE(group);
    // The invisible group dropped out; the anonymous group gave up its single line.
    ASSERT_EQ(group->childNodes().size(), 2);
    EXPECT_EQ(group->childNodes()[0]->id(), QStringLiteral("layer"));
    EXPECT_EQ(group->childNodes()[1]->id(), QStringLiteral("line"));

    const auto layer = std::dynamic_pointer_cast<VXVectorGroup>(group->childNodes()[0]);
    EXPECT_EQ(layer->childNodes()[0]->bounds(), QRectF(10, 10, 20, 20));
    // The square itself runs from 20 to 40. Its line of 2 becomes 4 under the scale, and half of
    // that on each side gives 18 to 42.
    EXPECT_EQ(layer->childNodes()[1]->bounds(), QRectF(18, 18, 24, 24)) << "line of 2 scaled by 2";
    EXPECT_EQ(group->childNodes()[1]->bounds(), QRectF(98, 98, 14, 4)) << "half the width on every side, caps or not";
    // The union reaches from 10 to the line's far ends, 112 across and 102 down, which gives 102
    // by 92.
    EXPECT_EQ(root->bounds(), QRectF(10, 10, 102, 92));

    EXPECT_EQ(hitId(*root, {12, 12}), QStringLiteral("back"));
    // Both squares cover (25, 25), and the later child answers because it is drawn on top.
    EXPECT_EQ(hitId(*root, {25, 25}), QStringLiteral("front"));
    EXPECT_EQ(hitId(*root, {105, 100}), std::nullopt) << "an unfilled line has no inside";
    // The path reads from the root down: child 0 is the layer, and child 1 within it is the front
    // square.
    EXPECT_EQ(root->node(QPointF(35, 35), {}, std::nullopt)->second, (VXIndexPath{0, 1}));

    const QImage image = drawn(*root, QSize(120, 120));
    EXPECT_EQ(image.pixel(12, 12), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(30, 30), qRgba(0, 0, 255, 255));
    // The outline is centred on the square's left edge at 20, so it covers 18 to 22.
    EXPECT_EQ(image.pixel(20, 30), qRgba(0, 0, 0, 255)) << "the front square's outline";
    EXPECT_EQ(image.pixel(105, 100), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
}

TEST(VectorFixtureTest, ClipPathsAreSharedThroughTheDefinitions)
{
    VXVectorDefinitions definitions;
    // Must exist before the load, as the warning about the missing id is logged while the file is
    // read.
    LogCapture log;
    const auto root = loadFlattened(QStringLiteral("clipped-star.svg"), definitions);
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: ClipPath is missing an id (VXVectorClip 0x")));
    // The clip without an id is reported and left out of the map, as nothing could refer to it.
    ASSERT_EQ(definitions.clipPathById().keys(), QStringList{QStringLiteral("_star")});
    // The root had one child, so the clipped group took its place.
    EXPECT_EQ(root->id(), QStringLiteral("clipped"));
    // Compares pointers: the group holds the very clip stored in the definitions, not a copy.
    EXPECT_EQ(root->clip(), definitions.clipPathById().value(QStringLiteral("_star")));
    // The box spans 11.958 to 88.042 across and 10 to 82.361 down. The clip limits it, so the
    // small square at the corner does not stretch it.
    EXPECT_EQ(root->bounds(), QRectF(11.958, 10, 76.084, 72.361));

    const QImage image = drawn(*root);
    EXPECT_EQ(image.pixel(50, 50), qRgba(255, 0, 0, 255)) << "non-zero clip keeps the inner pentagon";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the small square lies outside the star";
}
