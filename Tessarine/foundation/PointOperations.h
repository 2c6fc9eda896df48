#pragma once

// Point operations of the framework's geometry (y grows upwards).

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

namespace Tessarine {

inline constexpr QPointF xAxis{1, 0};
inline constexpr QPointF yAxis{0, 1};
inline constexpr QPointF pointUnion{1, 1};
inline constexpr QPointF unionX{1, 0};
inline constexpr QPointF unionY{0, 1};

double length(const QPointF& p);
double distance(const QPointF& from, const QPointF& to);
// The point divided by its length; the zero point stays zero (it has no direction).
QPointF normed(const QPointF& p);
double angle(const QPointF& p);
// The angle in degrees from the point's direction to the other's, counter-clockwise, in
// (0, 360]: a vector to itself gives 360; a zero vector has no angle (nan).
double positiveAngleTo(const QPointF& from, const QPointF& to);
QPointF pointWithAngle(double angle, double length);
QPointF rotateBy(const QPointF& p, double angle);
inline QPointF orthogonalCW(const QPointF& p) { return {p.y(), -p.x()}; }
inline QPointF orthogonalCCW(const QPointF& p) { return {-p.y(), p.x()}; }
QPointF absolute(const QPointF& p);
double minComponent(const QPointF& p);
double maxComponent(const QPointF& p);
void componentMin(QPointF& p, const QPointF& other);
void componentMax(QPointF& p, const QPointF& other);
// Each component rounded to a multiple of the precision, halves away from zero.
QPointF round(const QPointF& p, double precision);
// A point in rectangle units mapped into the rectangle, and back.
QPointF inRect(const QPointF& p, const QRectF& rect);
QPointF relativeInRect(const QPointF& p, const QRectF& rect);
// Crossing test of a ray cast from the point towards growing x; both segment ends excluded.
bool isLeftOfLine(const QPointF& p, const QPointF& from, const QPointF& to);
QRectF squareWithMargin(const QPointF& p, double margin);
inline QSizeF toSize(const QPointF& p) { return {p.x(), p.y()}; }
inline QPointF toPoint(const QSizeF& s) { return {s.width(), s.height()}; }

// "x;y" in the number text form.
QString name(const QPointF& p);
// Reads "3,4": exactly two C-locale numbers separated by ",", nothing around them.
std::optional<QPointF> pointFromString(QStringView text);

// The point as a binary property list holding [x, y], and back; none when either fails.
std::optional<QByteArray> data(const QPointF& p);
std::optional<QPointF> pointFromData(const QByteArray& data);

} // namespace Tessarine
