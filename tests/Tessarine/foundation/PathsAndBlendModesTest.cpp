#include "Tessarine/foundation/PathsAndBlendModes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessarine;

namespace {

void expectElements(const QPainterPath& path, const QList<QPointF>& points)
{
    ASSERT_EQ(path.elementCount(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(path.elementAt(i).x, points[i].x(), 1e-9) << "element " << i;
        EXPECT_NEAR(path.elementAt(i).y, points[i].y(), 1e-9) << "element " << i;
    }
}

} // namespace

TEST(RoundedRect, SquareCornersRunClockwiseFromTheTopLeft)
{
    const QPainterPath path = roundedRect(QRectF(0, 0, 10, 20), Radii());
    expectElements(path, {{0, 20}, {10, 20}, {10, 0}, {0, 0}, {0, 20}});
    EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
}

TEST(RoundedRect, RoundsOnlyTheCornersWithARadius)
{
    const QPainterPath path = roundedRect(QRectF(0, 0, 100, 50), {10, 0, 0, 0});
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 50));
    EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
    // The three square corners are on the path; the rounded one is cut off inside its radius.
    for (const QPointF& corner : {QPointF(100, 50), QPointF(100, 0), QPointF(0, 0)}) {
        bool found = false;
        for (int i = 0; i < path.elementCount(); ++i)
            found = found || QPointF(path.elementAt(i)) == corner;
        EXPECT_TRUE(found) << corner.x() << "," << corner.y();
    }
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), 0, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 50, 1e-9);
    EXPECT_FALSE(path.contains(QPointF(0.5, 49.5)));
    EXPECT_TRUE(path.contains(QPointF(3, 47)));   // inside the arc of radius 10 about (10, 40)
    EXPECT_FALSE(path.contains(QPointF(1, 49)));
}

TEST(RoundedRect, ArcsBulgeOutwardsAtEveryCorner)
{
    const QPainterPath path = roundedRect(QRectF(0, 0, 100, 100), {20, 20, 20, 20});
    // Points on each corner's diagonal, just inside the arc, lie inside; the corners do not.
    const double inside = 20 - 20 / std::sqrt(2.0) + 1;
    for (const QPointF& p : {QPointF(inside, inside), QPointF(100 - inside, inside), QPointF(inside, 100 - inside),
             QPointF(100 - inside, 100 - inside)})
        EXPECT_TRUE(path.contains(p)) << p.x() << "," << p.y();
    for (const QPointF& corner : {QPointF(1, 1), QPointF(99, 1), QPointF(1, 99), QPointF(99, 99)})
        EXPECT_FALSE(path.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 100));
}

TEST(CgPath, KeepsMoveLineCurveAndClose)
{
    QPainterPath source;
    source.moveTo(1, 2);
    source.lineTo(3, 4);
    source.cubicTo(5, 6, 7, 8, 9, 10);
    source.closeSubpath();
    source.moveTo(20, 20);
    source.quadTo(25, 30, 30, 20);
    const QPainterPath copy = cgPath(source);
    ASSERT_EQ(copy.elementCount(), source.elementCount());
    for (int i = 0; i < source.elementCount(); ++i) {
        EXPECT_EQ(copy.elementAt(i).type, source.elementAt(i).type) << i;
        EXPECT_EQ(QPointF(copy.elementAt(i)), QPointF(source.elementAt(i))) << i;
    }
    EXPECT_TRUE(cgPath(QPainterPath()).isEmpty());
}

TEST(LineStyles, ConvertRawNumbersWithFallbacks)
{
    EXPECT_EQ(cgLineCap(0), Qt::FlatCap);
    EXPECT_EQ(cgLineCap(1), Qt::RoundCap);
    EXPECT_EQ(cgLineCap(2), Qt::SquareCap);
    EXPECT_EQ(cgLineCap(7), Qt::FlatCap);
    EXPECT_EQ(cgLineJoin(0), Qt::MiterJoin);
    EXPECT_EQ(cgLineJoin(1), Qt::RoundJoin);
    EXPECT_EQ(cgLineJoin(2), Qt::BevelJoin);
    EXPECT_EQ(cgLineJoin(7), Qt::MiterJoin);
    EXPECT_EQ(cgLineJoin(-1), Qt::MiterJoin);
}

TEST(BlendModes, FollowTheCompositingTable)
{
    struct Case { int operation; int blendMode; };
    const Case cases[] = {
        {0, 16}, {1, 17}, {2, 0}, {3, 18}, {4, 19}, {5, 20}, {6, 21}, {7, 22}, {8, 23}, {9, 24}, {10, 25},
        {11, 26}, {12, 0}, {13, 27}, {14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 6}, {20, 7}, {21, 8},
        {22, 9}, {23, 10}, {24, 11}, {25, 12}, {26, 13}, {27, 14}, {28, 15}, {29, 0}, {40, 0}, {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(cgBlendMode(c.operation)), c.blendMode) << c.operation;
    EXPECT_EQ(cgBlendMode(CompositingOperation::multiply), BlendMode::multiply);
    EXPECT_EQ(cgBlendMode(CompositingOperation::sourceOver), BlendMode::normal);
    EXPECT_EQ(cgBlendMode(CompositingOperation::luminosity), BlendMode::luminosity);
}
