/*
 * Checks free functions on QRectF: edges, fitting to a ratio, rounding, interpolation, transforms,
 * covering a point and a text form. Rectangles are written as x, y, width and height. Negative
 * sizes are accepted, and the edge functions put such edges in order. The y axis grows upwards, so
 * the top left corner lies at maxY, and the expected numbers below rest on that.
 */
#include "GeometryTestSupport.h"

#include "Tessarine/foundation/GeometryOperators.h"
#include "Tessarine/foundation/ScalarOperations.h"

#include <cmath>
#include <limits>

using namespace Tessarine;

TEST(Sides, DebugTextListsEdgesInFixedOrder)
{
    // The text keeps the order minX, maxX, minY, maxY, whatever the order of the operands.
    EXPECT_EQ(debugDescription(VXSide::maxY | VXSide::minX), "[minX, maxY]");
    EXPECT_EQ(debugDescription(VXSides()), "[]");
    EXPECT_EQ(debugDescription(VXSide::minX | VXSide::maxX | VXSide::minY | VXSide::maxY), "[minX, maxX, minY, maxY]");
}

TEST(RectOperations, EdgesFollowThePlatformForNegativeSizes)
{
    // A width of -4 from x 10 spans 6 to 10, so minX is 6 although the rectangle's own x is 10; y
    // spans 4 to 10 likewise.
    const QRectF r(10, 10, -4, -6);
    EXPECT_EQ(minX(r), 6);
    EXPECT_EQ(maxX(r), 10);
    EXPECT_EQ(minY(r), 4);
    EXPECT_EQ(maxY(r), 10);
    EXPECT_TRUE(samePoint(topLeft(QRectF(1, 2, 3, 4)), QPointF(1, 6)));
    EXPECT_TRUE(samePoint(center(QRectF(1, 2, 3, 4)), QPointF(2.5, 4)));
    EXPECT_TRUE(sameRect(rectWithCenter(QPointF(0, 0), QSizeF(2, 4)), QRectF(-1, -2, 2, 4)));
    EXPECT_TRUE(sameRect(centered(QRectF(0, 0, 10, 10), QSizeF(4, 2)), QRectF(3, 4, 4, 2)));
    EXPECT_EQ(aspectRatio(QRectF(0, 0, 16, 9)), 16.0 / 9.0);
}

TEST(RectOperations, FitFillAndAlignRatios)
{
    const QRectF square(0, 0, 100, 100);
    // The ratio is width over height. Fitting 2 keeps the width of 100 and halves the height,
    // which leaves 25 on either side; filling keeps the height, and the width of 200 sticks out by
    // 50 at each end.
    EXPECT_TRUE(sameRect(fitted(square, 2), QRectF(0, 25, 100, 50)));
    EXPECT_TRUE(sameRect(filled(square, 2), QRectF(-50, 0, 200, 100)));
    EXPECT_TRUE(sameRect(fitted(square, 0.5), QRectF(25, 0, 50, 100)));
    // The pair is horizontal, then vertical, and it shows only on the axis with room to spare: end
    // moves y to 50, start leaves it at 0.
    EXPECT_TRUE(sameRect(fitted(square, 2, {VXAlignment::center, VXAlignment::end}), QRectF(0, 50, 100, 50)));
    EXPECT_TRUE(sameRect(fitted(square, 2, {VXAlignment::start, VXAlignment::start}), QRectF(0, 0, 100, 50)));
    EXPECT_TRUE(sameRect(fitted(square, 0.5, {VXAlignment::end, VXAlignment::center}), QRectF(50, 0, 50, 100)));
}

TEST(RectOperations, EmptyRectanglesStayPut)
{
    const QRectF empty(5, 5, 0, 0);
    EXPECT_TRUE(sameRect(fitted(empty, 2), empty));
    // Rounding still acts on an empty rectangle: the edge at 0.5 goes down to 0 and up to 1,
    // giving a size of 1.
    EXPECT_TRUE(sameRect(roundedUp(QRectF(0.5, 0.5, 0, 0)), QRectF(0, 0, 1, 1)));
    EXPECT_TRUE(sameRect(covering(empty, QPointF(5, 5)), empty));
    EXPECT_EQ(outSides(empty, empty), VXSides());
}

TEST(RectOperations, RoundEdges)
{
    struct Case { QRectF r; QRectF roundedUp; };
    // Lower edges go down and upper edges go up, and the size follows from them. In the third row
    // y runs from -1.5 to -1.3, which becomes -2 to -1, a height of 1.
    const Case cases[] = {
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},
        {{1, 1, 2, 2}, {1, 1, 2, 2}},
        {{-0.5, -1.5, 1, 0.2}, {-1, -2, 2, 1}},
        {{2.5, 0, -1, 1}, {1, 0, 2, 1}},   // negative width: edges 1.5 and 2.5
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(roundedUp(c.r), c.roundedUp)) << testing::PrintToString(c.r);
    // Each edge goes to its nearest multiple of the step, 4 to 0 and 16 to 20. Halves go away from
    // zero: 5 to 10, 15 to 20, -5 to -10.
    EXPECT_TRUE(sameRect(round(QRectF(4, 4, 12, 12), 10), QRectF(0, 0, 20, 20)));
    EXPECT_TRUE(sameRect(round(QRectF(5, -5, 10, 10), 10), QRectF(10, -10, 10, 20)));
}

TEST(RectOperations, MoveScaleAndInterpolate)
{
    const QRectF r(1, 2, 3, 4);
    EXPECT_TRUE(sameRect(expand(r, QSizeF(1, 2)), QRectF(0, 0, 5, 8)));
    EXPECT_TRUE(sameRect(offset(r, QSizeF(1, 2)), QRectF(2, 4, 3, 4)));
    EXPECT_TRUE(sameRect(translated(r, QPointF(-1, -2)), QRectF(0, 0, 3, 4)));
    // Scaling multiplies the origin as well as the size, so the rectangle moves unless it starts
    // at 0, 0.
    EXPECT_TRUE(sameRect(scaled(r, 2), QRectF(2, 4, 6, 8)));
    const QRectF target(11, 12, 13, 14);
    EXPECT_TRUE(sameRect(zoomed(r, target, 0), r));
    EXPECT_TRUE(sameRect(zoomed(r, target, 1), target));
    EXPECT_TRUE(sameRect(zoomed(r, target, 0.5), QRectF(6, 7, 8, 9)));
    EXPECT_EQ(numberArray(r), QList<double>({1, 2, 3, 4}));
}

TEST(RectOperations, OutSidesAndReplacingEdges)
{
    const QRectF r(0, 0, 10, 10);
    // Names the sides on which the second rectangle reaches past the first: its y ends at 15,
    // beyond 10. Edges that merely touch do not count.
    EXPECT_EQ(outSides(r, QRectF(0, 5, 5, 10)), VXSides(VXSide::maxY));
    EXPECT_EQ(outSides(r, QRectF(-1, -1, 12, 12)), VXSide::minX | VXSide::maxX | VXSide::minY | VXSide::maxY);
    EXPECT_EQ(outSides(r, r), VXSides());
    EXPECT_TRUE(sameRect(replacing(r, VXSide::minX, QRectF(-5, 3, 1, 1)), QRectF(-5, 0, 15, 10)));
    // The other rectangle ends at x -4 and y 4, while minX and minY stay 0. The width becomes -4
    // and is left negative, with no swap of edges.
    EXPECT_TRUE(sameRect(replacing(r, VXSide::maxX | VXSide::maxY, QRectF(-5, 3, 1, 1)), QRectF(0, 0, -4, 4)));
    EXPECT_TRUE(sameRect(replacing(r, VXSides(), QRectF(-5, 3, 1, 1)), r));
}

TEST(RectOperations, TransformsBetweenRectangles)
{
    const QTransform toTarget = transformation(QRectF(0, 0, 10, 20), QRectF(5, 5, 20, 10));
    EXPECT_TRUE(samePoint(toTarget.map(QPointF(0, 0)), QPointF(5, 5)));
    EXPECT_TRUE(samePoint(toTarget.map(QPointF(10, 20)), QPointF(25, 15)));
    // Scaling is about the origin: a receiver away from it is not mapped onto the target.
    const QTransform shifted = transformation(QRectF(10, 0, 10, 10), QRectF(0, 0, 20, 10));
    // Here x 10 is doubled to 20 and then moved by the difference of the origins, 0 - 10, which
    // ends at 10.
    EXPECT_TRUE(samePoint(shifted.map(QPointF(10, 0)), QPointF(10, 0)));

    const QTransform rotation = rotationTransform(pi / 2, QRectF(0, 0, 2, 2));
    // The cosine of pi / 2 is not exactly 0 in doubles, hence the tolerance.
    EXPECT_TRUE(samePoint(rotation.map(QPointF(1, 1)), QPointF(1, 1), 1e-15));
    EXPECT_TRUE(samePoint(rotation.map(QPointF(2, 1)), QPointF(1, 2), 1e-15));  // counter-clockwise
}

TEST(RectOperations, CoverAndMeasureFromPoints)
{
    // The result is centred on the point and just large enough: the farthest edge lies 3 away, so
    // it runs from -3 to 3.
    EXPECT_TRUE(sameRect(covering(QRectF(1, 1, 2, 2), QPointF(0, 0)), QRectF(-3, -3, 6, 6)));
    EXPECT_TRUE(sameRect(covering(QRectF(0, 0, 2, 2), QPointF(1, 1)), QRectF(0, 0, 2, 2)));
    EXPECT_EQ(maxDistance(QRectF(0, 0, 3, 4), QPointF(0, 0)), 5);
    EXPECT_EQ(maxDistance(QRectF(0, 0, 0, 0), QPointF(0, 0)), 0);
}

TEST(RectOperations, RandomlyCoverAlwaysContainsTheReceiver)
{
    const QRectF receiver(10, 20, 100, 50);
    for (int i = 0; i < 500; ++i) {
        // Only the position is random. A square filling 100 by 50 measures 100, more than the
        // minimum of 10; below, the minimum of 300 by 150 decides and gives 300.
        const QRectF small = randomlyCover(receiver, 1, QSizeF(10, 10));
        EXPECT_TRUE(sameSize(small.size(), QSizeF(100, 100)));  // exactly the filled size
        EXPECT_TRUE(small.contains(receiver));
        const QRectF large = randomlyCover(receiver, 1, QSizeF(300, 150));
        EXPECT_TRUE(sameSize(large.size(), QSizeF(300, 300)));
        EXPECT_TRUE(large.contains(receiver));
    }
}

TEST(RectText, WritesAndReadsRectangles)
{
    EXPECT_EQ(name(QRectF(0, 0, 640, 480)), "0.0 0.0 640.0 480.0");
    const double infinity = std::numeric_limits<double>::infinity();
    for (const QRectF& r : {QRectF(0, 0, 640, 480), QRectF(-1.25, 1e-7, 1.0 / 3.0, 1e20), QRectF(0, 0, infinity, 1)})
        EXPECT_TRUE(sameRect(*rectFromName(name(r)), r));
    EXPECT_EQ(name(QRectF(0, 0, infinity, 1)), "0.0 0.0 inf 1.0");

    struct Case { const char* text; std::optional<QRectF> rect; };
    // Exactly one separator character stands between two numbers, and it is the same one
    // throughout, so a comma with a space and a mix of semicolon and space are both refused.
    const Case cases[] = {
        {"0 0 640 480", QRectF(0, 0, 640, 480)}, {"0;0;640;480", QRectF(0, 0, 640, 480)},
        {"0,0,640,480", QRectF(0, 0, 640, 480)}, {"1.5 -2 3e2 4", QRectF(1.5, -2, 300, 4)},
        {"0, 0, 640, 480", std::nullopt}, {"0  0 640 480", std::nullopt}, {"0 0 640", std::nullopt},
        {"0 0 640 480 1", std::nullopt}, {"0 0 a 480", std::nullopt}, {"", std::nullopt},
        {"0;0 640;480", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rect = rectFromName(QString::fromLatin1(c.text));
        // Both must agree on having a value before either is dereferenced below.
        ASSERT_EQ(rect.has_value(), c.rect.has_value()) << c.text;
        if (rect) {
            EXPECT_TRUE(sameRect(*rect, *c.rect)) << c.text;
        }
    }
    EXPECT_EQ(rectFromName(std::nullopt), std::nullopt);
}
