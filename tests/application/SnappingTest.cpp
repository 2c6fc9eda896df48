/*
 * Checks how dragged points snap and which guide lines they get, in fractions of the canvas with y
 * running upwards. Apart from the check of the canvas's own marks, each test builds an LMSnapping
 * from other holders' points and a canvas size, then passes dragged points to closest() or
 * guideLines(). closest() answers for x and y separately: the target's coordinate and the index of
 * the dragged point that meets it, or none. The canvas is a target too, so an empty list of others
 * can still snap.
 */
#include "application/editing/LMSnapping.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

// A canvas of 1000 x 500 view points: five points are 0.005 across and 0.01 upwards.
const QSizeF canvas(1000, 500);

// The expected indices rely on this order: 0 centre, 1 lower left, 2 lower right, 3 upper left, 4
// upper right.
std::array<QPointF, 5> holderAt(QPointF centre, QSizeF size)
{
    const double w = size.width() / 2;
    const double h = size.height() / 2;
    return {centre, centre + QPointF(-w, -h), centre + QPointF(w, -h), centre + QPointF(-w, h), centre + QPointF(w, h)};
}

std::vector<QPointF> points(const std::array<QPointF, 5> &holder)
{
    return {holder.begin(), holder.end()};
}

void expectLine(const VXLine &line, QPointF start, QPointF end)
{
    // Start and end are compared in order, so a line running the other way fails; the tolerance
    // absorbs rounding in the corner sums.
    EXPECT_NEAR(line.startPoint().x(), start.x(), 1e-12);
    EXPECT_NEAR(line.startPoint().y(), start.y(), 1e-12);
    EXPECT_NEAR(line.endPoint().x(), end.x(), 1e-12);
    EXPECT_NEAR(line.endPoint().y(), end.y(), 1e-12);
}

}  // namespace

TEST(Snapping, EachAxisSnapsToTheNearestTargetWithinFiveViewPoints)
{
    struct Case {
        const char *what;
        std::vector<QPointF> others;
        QPointF dragged;
        double x;
        std::size_t indexX;
        double y;
        std::size_t indexY;
    };
    const std::size_t none = LMSnapping::none;
    const double far = std::numeric_limits<double>::infinity();
    // With one dragged point the index is 0 or none. On this canvas 0.504 is 4 points from the
    // middle across and 0.509 is 4.5 upwards, both within the bound, while 0.506 and 0.488 are
    // each 6 points off.
    const std::vector<Case> cases = {
        {"centre near the canvas's vertical middle", {}, {0.504, 0.37}, 0.5, 0, 0, none},
        {"centre near the canvas's horizontal middle", {}, {0.37, 0.509}, 0, none, 0.5, 0},
        {"six points away on both axes", {}, {0.506, 0.488}, 0, none, 0, none},
        {"nearest of two targets", {{0.31, 0.8}, {0.302, 0.9}}, {0.3, 0.37}, 0.302, 0, 0, none},
        // Distances in powers of two, so that equal distances are equal exactly.
        {"a holder before the canvas at the same distance", {{0.49609375, 0.9}}, {0.498046875, 0.37}, 0.49609375, 0, 0, none},
        {"the lower row of two at the same distance", {{0.62890625, 0.1}, {0.62109375, 0.2}}, {0.625, 0.65}, 0.62890625, 0, 0, none},
        {"a dragged holder's own unmatchable points", {{far, far}}, {0.37, 0.37}, 0, none, 0, none},
    };
    for (const Case &entry : cases) {
        const LMSnapping snapping(entry.others, canvas);
        const LMSnapping::Result result = snapping.closest(&entry.dragged, 1);
        EXPECT_EQ(result.indexX, entry.indexX) << entry.what;
        EXPECT_EQ(result.indexY, entry.indexY) << entry.what;
        // The table's 0 beside none is no expected coordinate, so it is not compared.
        if (result.indexX != none) {
            EXPECT_DOUBLE_EQ(result.x, entry.x) << entry.what;
        }
        if (result.indexY != none) {
            EXPECT_DOUBLE_EQ(result.y, entry.y) << entry.what;
        }
    }
}

TEST(Snapping, TheNearestOfAHoldersFivePointsSnapsAndNamesItsIndex)
{
    // The corners lie at x 0.3 and 0.5 and at y 0.35 and 0.45. Two corners share each snapping
    // edge and the lower index is named: 2 rather than 4 for x, 1 rather than 2 for y.
    const std::array<QPointF, 5> dragged = holderAt({0.4, 0.4}, {0.2, 0.1});
    // The right edge at 0.5 lies on the canvas's middle; the bottom edge 0.003 above 0.347.
    const LMSnapping snapping({{0.8, 0.347}}, canvas);
    const LMSnapping::Result result = snapping.closest(dragged.data(), dragged.size());
    EXPECT_EQ(result.indexX, 2u);
    EXPECT_DOUBLE_EQ(result.x, 0.5);
    EXPECT_EQ(result.indexY, 1u);
    EXPECT_DOUBLE_EQ(result.y, 0.347);
}

TEST(Snapping, NothingSnapsOnACanvasWithoutSize)
{
    // This point is at distance zero from the canvas's middle, so only the size can stop it
    // snapping. A default QSizeF is invalid, with both sides at -1.
    const QPointF centre(0.5, 0.5);
    const LMSnapping::Result result = LMSnapping({}, QSizeF()).closest(&centre, 1);
    EXPECT_EQ(result.indexX, LMSnapping::none);
    EXPECT_EQ(result.indexY, LMSnapping::none);
}

TEST(Snapping, TheCanvasMarksAreItsEdgesQuarterPointsWithoutCorners)
{
    for (const QPointF &mark : LMSnapping::canvasSnapPoints()) {
        const bool onEdge = mark.x() == 0 || mark.x() == 1 || mark.y() == 0 || mark.y() == 1;
        const bool corner = (mark.x() == 0 || mark.x() == 1) && (mark.y() == 0 || mark.y() == 1);
        EXPECT_TRUE(onEdge && !corner) << mark.x() << ", " << mark.y();
    }
}

TEST(Snapping, GuideLinesSpanEveryTargetOnTheSameLine)
{
    const std::array<QPointF, 5> other = holderAt({0.2, 0.6}, {0.1, 0.1});
    const std::array<QPointF, 5> dragged = holderAt({0.7, 0.6}, {0.1, 0.2});
    // Lines come in pairs by point index: 2 * i is the horizontal one, 2 * i + 1 the vertical. No
    // count is passed, so the array must hold all five points.
    const std::vector<VXLine> lines = LMSnapping(points(other), canvas).guideLines(dragged.data());
    ASSERT_EQ(lines.size(), 10u);
    // The centres are level: the centre's horizontal line runs from the other centre to it.
    expectLine(lines[0], {0.2, 0.6}, {0.7, 0.6});
    // Nothing lies above or below the centre: its vertical line has no extent.
    expectLine(lines[1], {0.7, 0.6}, {0.7, 0.6});
    // The lower left corner (0.65, 0.5) is level with nothing but the canvas's middle marks.
    expectLine(lines[2], {0, 0.5}, {1, 0.5});
}

TEST(Snapping, APointAlignedWithNothingGetsZeroLengthLines)
{
    // Its x values 0.56, 0.61, 0.66 and y values 0.32, 0.37, 0.42 all miss the canvas's quarter
    // lines.
    const std::array<QPointF, 5> dragged = holderAt({0.61, 0.37}, {0.1, 0.1});
    const std::vector<VXLine> lines = LMSnapping({}, canvas).guideLines(dragged.data());
    ASSERT_EQ(lines.size(), 10u);
    for (std::size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(lines[2 * index].startPoint(), dragged[index]) << index;
        EXPECT_EQ(lines[2 * index].endPoint(), dragged[index]) << index;
        EXPECT_EQ(lines[2 * index + 1].startPoint(), dragged[index]) << index;
        EXPECT_EQ(lines[2 * index + 1].endPoint(), dragged[index]) << index;
    }
}
