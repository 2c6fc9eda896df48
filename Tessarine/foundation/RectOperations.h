#pragma once

// Rectangle operations of the framework's geometry. The y axis grows upwards: minY is the
// bottom edge and maxY the top. Edges are read as the platform reads them, so a rectangle with
// a negative width or height has its minimum edge at origin + size.

#include "Tessarine/foundation/Alignment.h"
#include "Tessarine/foundation/VXSides.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

namespace Tessarine {

inline constexpr QRectF rectUnion{0, 0, 1, 1};

double minX(const QRectF& r);
double maxX(const QRectF& r);
double minY(const QRectF& r);
double maxY(const QRectF& r);
double midX(const QRectF& r);
double midY(const QRectF& r);

QPointF center(const QRectF& r);
QRectF rectWithCenter(const QPointF& center, const QSizeF& size);
QRectF centered(const QRectF& r, const QSizeF& size);
// (minX, maxY).
QPointF topLeft(const QRectF& r);
double aspectRatio(const QRectF& r);

// The largest rectangle of the width-to-height ratio inside the receiver, and the smallest one
// covering it, both centred on the receiver.
QRectF fitted(const QRectF& r, double ratio);
QRectF filled(const QRectF& r, double ratio);
QRectF fitted(const QRectF& r, double ratio, VXSizeAlignment aligned);

// The smallest rectangle with whole-number edges that contains the receiver.
QRectF roundedUp(const QRectF& r);
// Every edge moved to the nearest multiple of the precision, halves away from zero.
QRectF round(const QRectF& r, double precision);
QRectF expand(const QRectF& r, const QSizeF& by);
QRectF offset(const QRectF& r, const QSizeF& by);
QRectF translated(const QRectF& r, const QPointF& by);
QRectF scaled(const QRectF& r, double factor);
// Each number interpolated: t = 0 gives the receiver, t = 1 the target.
QRectF zoomed(const QRectF& r, const QRectF& target, double t);
QPointF pointFromRelativePoint(const QRectF& r, const QPointF& relative);
QPointF relativePointFromPoint(const QRectF& r, const QPointF& point);

// The edges on which the other rectangle reaches beyond the receiver (equal edges do not count).
VXSides outSides(const QRectF& r, const QRectF& other);
// The receiver with the chosen edges taken from the other rectangle.
QRectF replacing(const QRectF& r, VXSides sides, const QRectF& from);
// Scales about the origin, then moves the minimum corners onto each other.
QTransform transformation(const QRectF& r, const QRectF& to);
// The rotation by the angle (radians, counter-clockwise) about the rectangle's centre.
QTransform rotationTransform(double angle, const QRectF& r);
// The rotation by the angle about a point: p goes to c + R(angle)(p - c).
QTransform rotationAbout(const QPointF& center, double angle);

// A rectangle of the ratio, at least the minimum size, covering the receiver at a random place.
QRectF randomlyCover(const QRectF& r, double ratio, const QSizeF& minSize);
QRectF covering(const QRectF& r, const QPointF& center);
double maxDistance(const QRectF& r, const QPointF& p);
QList<double> numberArray(const QRectF& r);

// "minX minY width height" in the number text form.
QString name(const QRectF& r);
// Reads four C-locale numbers separated by single spaces, or by ";", or by ",".
std::optional<QRectF> rectFromName(const std::optional<QString>& name);

} // namespace Tessarine
