/*
 * Compares a holder's points with the snap points of other holders and of the canvas. The search
 * takes each axis separately, so x may come from one target and y from another; the guide lines
 * use the same targets with a far tighter tolerance. Both walk the targets through one shared
 * visitor, whose order decides ties.
 */
#include "application/editing/LMSnapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

const std::array<QPointF, 12> &LMSnapping::canvasSnapPoints()
{
    static const std::array<QPointF, 12> points = {{
        {0.25, 0}, {0.5, 0}, {0.75, 0},
        {0, 0.25}, {0, 0.5}, {0, 0.75},
        {0.25, 1}, {0.5, 1}, {0.75, 1},
        {1, 0.25}, {1, 0.5}, {1, 0.75},
    }};
    return points;
}

LMSnapping::LMSnapping(std::vector<QPointF> holderPoints, QSizeF canvasSize)
    : m_holderPoints(std::move(holderPoints))
    , m_canvasSize(canvasSize)
{
}

template <typename Visit> void LMSnapping::forEachTarget(Visit &&visit) const
{
    for (const QPointF &target : m_holderPoints)
        visit(target);
    for (const QPointF &target : canvasSnapPoints())
        visit(target);
}

LMSnapping::Result LMSnapping::closest(const QPointF *points, std::size_t count) const
{
    Result result;
    // Written as a negated "greater than" so that a NaN side is turned away too, before the
    // divisions below.
    if (!(m_canvasSize.width() > 0) || !(m_canvasSize.height() > 0))
        return result;
    // The reach is in view points, the coordinates in fractions: on a canvas of 1000 by 500 it
    // becomes 0.005 across and 0.01 upwards.
    double reachX = reach / m_canvasSize.width();
    double reachY = reach / m_canvasSize.height();
    forEachTarget([&](const QPointF &target) {
        for (std::size_t index = 0; index < count; ++index) {
            // Strictly nearer only: the first of equally near targets stays.
            const double dx = std::abs(points[index].x() - target.x());
            // Each match shrinks the reach to its own distance, so a later target must be nearer.
            // With a reach of 0.005, x = 0.252 first takes 0.25 (0.002 away) and then gives way to
            // 0.253 (0.001 away).
            if (dx < reachX) {
                result.x = target.x();
                result.indexX = index;
                reachX = dx;
            }
            const double dy = std::abs(points[index].y() - target.y());
            if (dy < reachY) {
                result.y = target.y();
                result.indexY = index;
                reachY = dy;
            }
        }
    });
    return result;
}

std::vector<VXLine> LMSnapping::guideLines(const QPointF *points) const
{
    // The caller's array must hold at least this many points; no count is passed to check it.
    constexpr std::size_t pointCount = 5;
    std::array<std::pair<double, double>, pointCount> across;
    std::array<std::pair<double, double>, pointCount> upwards;
    for (std::size_t index = 0; index < pointCount; ++index) {
        // Both spans start at the point itself, so a line without targets has no length and a line
        // with targets still passes through the point.
        across[index] = {points[index].x(), points[index].x()};
        upwards[index] = {points[index].y(), points[index].y()};
    }
    forEachTarget([&](const QPointF &target) {
        for (std::size_t index = 0; index < pointCount; ++index) {
            // A shared x stretches the vertical line, hence the y values: targets (0.5, 0) and
            // (0.5, 1) stretch the span of a point at (0.5, 0.4) to 0 through 1.
            if (std::abs(target.x() - points[index].x()) < lineTolerance) {
                upwards[index].first = std::min(upwards[index].first, target.y());
                upwards[index].second = std::max(upwards[index].second, target.y());
            }
            if (std::abs(target.y() - points[index].y()) < lineTolerance) {
                across[index].first = std::min(across[index].first, target.x());
                across[index].second = std::max(across[index].second, target.x());
            }
        }
    });
    std::vector<VXLine> lines;
    lines.reserve(2 * pointCount);
    for (std::size_t index = 0; index < pointCount; ++index) {
        const QPointF &point = points[index];
        lines.push_back(VXLine::lineFrom({across[index].first, point.y()}, {across[index].second, point.y()}));
        lines.push_back(VXLine::lineFrom({point.x(), upwards[index].first}, {point.x(), upwards[index].second}));
    }
    return lines;
}
