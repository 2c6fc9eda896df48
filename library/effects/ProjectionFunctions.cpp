#include "library/effects/ProjectionFunctions.h"

#include <cmath>

QRectF VXRectOutset(const QRectF& r, double d)
{
    return {r.x() - d, r.y() - d, r.width() + 2 * d, r.height() + 2 * d};
}

QRectF VXCenteredSquareInRect(const QRectF& r)
{
    if (r.width() <= r.height())
        return {r.x(), r.y() + (r.height() - r.width()) / 2, r.width(), r.width()};
    return {r.x() + (r.width() - r.height()) / 2, r.y(), r.height(), r.height()};
}

double VXRectMaxDifference(const QRectF& a, const QRectF& b)
{
    return std::fmax(std::fmax(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())),
        std::fmax(std::abs(a.width() - b.width()), std::abs(a.height() - b.height())));
}

QPointF VXPointLerp(const QPointF& p, const QPointF& q, double t)
{
    return {p.x() + (q.x() - p.x()) * t, p.y() + (q.y() - p.y()) * t};
}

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
