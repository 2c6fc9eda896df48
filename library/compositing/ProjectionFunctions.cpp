/*
 * Does the canvas's perspective arithmetic in plain functions that keep no state. Horizontal and
 * vertical are worked out separately, and only the vertical one involves the aspect ratio.
 */
#include "library/compositing/ProjectionFunctions.h"

#include <cmath>
#include <numbers>

platform::animation::Transform3D VXRotationTransform(double xDegrees, double yDegrees, double zDegrees)
{
    const auto radians = [](double degrees) { return degrees / 180 * std::numbers::pi; };
    // Each rotated() turns a point by the new rotation before the ones already there.
    return platform::animation::Transform3D::rotation(radians(zDegrees), 0, 0, 1)
        .rotated(radians(yDegrees), 0, 1, 0)
        .rotated(radians(xDegrees), 1, 0, 0);
}

QPointF VXProjectPoint(const VXPoint3D& p, double depthFactor, double aspectRatio)
{
    const double d = depthFactor;
    // With d = 2, x = 0.5 lands at 0.75 when z = 0 and at the canvas edge, 1, when z = 1: nearer
    // points spread from the centre.
    return {p.x * d / (d - p.z) * 0.5 + 0.5, p.y * d / (d - p.z) * 0.5 * aspectRatio + 0.5};
}

QPointF VXUnprojectPoint(const VXPoint3D& p, const VXPoint3D& direction, const QPointF& target, double depthFactor,
    double aspectRatio)
{
    const double d = depthFactor;
    const double r = aspectRatio;
    // Undoes the last steps of VXProjectPoint, taking the target back to location units: a canvas
    // x of 0.75 becomes 0.5.
    const double targetX = 2 * (target.x() - 0.5);
    const double targetY = 2 * (target.y() - 0.5) / r;
    const double s = ((d - p.z) * targetX - p.x * d) / ((direction.x + direction.z * targetX) * d) * 0.5;
    const double t = ((d - p.z) * targetY - p.y * d) / ((direction.y + direction.z * targetY) * d) * 0.5 * r;
    return {s, t};
}
