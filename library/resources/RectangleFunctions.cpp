/*
 * Derives new rectangles and points from plain coordinate arithmetic; nothing is clamped, so a
 * large enough negative outset yields negative sizes.
 */
#include "library/resources/RectangleFunctions.h"

#include <cmath>

QRectF VXRectOutset(const QRectF& r, double d)
{
    return {r.x() - d, r.y() - d, r.width() + 2 * d, r.height() + 2 * d};
}

QRectF VXCenteredSquareInRect(const QRectF& r)
{
    // The shorter side becomes the square's side, and half the surplus centres it: 10 by 30 at y 0
    // gives y 10.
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
