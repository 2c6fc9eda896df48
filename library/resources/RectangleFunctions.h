#pragma once

// Rectangle arithmetic and interpolation shared by the interface kit, the effects and the filters.

#include <QPointF>
#include <QRectF>

// Grown by d on every side; a negative d shrinks.
QRectF VXRectOutset(const QRectF& r, double d);
inline QRectF VXCGRectOutset(const QRectF& r, double d) { return VXRectOutset(r, d); }
// The largest square centred in the rectangle.
QRectF VXCenteredSquareInRect(const QRectF& r);
inline QRectF VXCenteredSquareInCGRect(const QRectF& r) { return VXCenteredSquareInRect(r); }
// The largest difference of the four numbers; a nan difference is ignored.
double VXRectMaxDifference(const QRectF& a, const QRectF& b);
QPointF VXPointLerp(const QPointF& p, const QPointF& q, double t);
