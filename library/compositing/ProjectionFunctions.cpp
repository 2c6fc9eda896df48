#include "library/compositing/ProjectionFunctions.h"

#include <cmath>

QPointF VXProjectPoint(const VXPoint3D& p, double depthFactor, double aspectRatio)
{
    const double d = depthFactor;
    return {p.x * d / (d - p.z) * 0.5 + 0.5, p.y * d / (d - p.z) * 0.5 * aspectRatio + 0.5};
}

QPointF VXUnprojectPoint(const VXPoint3D& p, const VXPoint3D& direction, const QPointF& target, double depthFactor,
    double aspectRatio)
{
    const double d = depthFactor;
    const double r = aspectRatio;
    const double targetX = 2 * (target.x() - 0.5);
    const double targetY = 2 * (target.y() - 0.5) / r;
    const double s = ((d - p.z) * targetX - p.x * d) / ((direction.x + direction.z * targetX) * d) * 0.5;
    const double t = ((d - p.z) * targetY - p.y * d) / ((direction.y + direction.z * targetY) * d) * 0.5 * r;
    return {s, t};
}
