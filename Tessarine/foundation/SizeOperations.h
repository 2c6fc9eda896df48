#pragma once

// Size operations of the framework's geometry (y grows upwards).

#include "Tessarine/foundation/Alignment.h"

#include <QFlags>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace Tessarine {

inline constexpr QSizeF sizeUnion{1, 1};

enum class SizeAxis { vertical = 1, horizontal = 2, both = 3 };
Q_DECLARE_FLAGS(SizeAxes, SizeAxis)
Q_DECLARE_OPERATORS_FOR_FLAGS(SizeAxes)

double minSide(const QSizeF& s);
double maxSide(const QSizeF& s);
double maxAbsSide(const QSizeF& s);
double area(const QSizeF& s);
double volume(const QSizeF& s);

double aspectRatio(const QSizeF& s);
// Keeps the width and sets the height to width / ratio, rounded when the width is whole. A ratio
// that gives no finite height (0, nan) leaves the size unchanged.
void setAspectRatio(QSizeF& s, double ratio);
// "16:9", "1:1", "47:20"; the ratio's number text when no denominator up to 20 fits.
QString aspectRatioString(const QSizeF& s);
// Reads "a:b" or "a" typed in the user's locale and sets the ratio; text that is no number
// changes nothing. Writes a trace line of the numbers to standard output.
void setAspectRatioString(QSizeF& s, const QString& text);

// The largest (fitting) and smallest (filling) size of the width-to-height ratio inside, or
// around, the size.
QSizeF fittingRatio(const QSizeF& s, double ratio);
QSizeF fillingRatio(const QSizeF& s, double ratio);
QRectF crop(const QSizeF& s, double ratio);
// The rectangle of this size whose centre is the point.
QRectF center(const QSizeF& s, const QPointF& at);
QRectF centered(const QSizeF& s, const QSizeF& in);
QRectF centered(const QSizeF& s, const QRectF& in);
// Whether the rectangle lies inside (0, 0, width, height) along the given axes.
bool contains(const QSizeF& s, const QRectF& rect, SizeAxes axes);
double distance(const QSizeF& from, const QSizeF& to);
QSizeF rotateBy(const QSizeF& s, double angle);
QSizeF absolute(const QSizeF& s);

// "width;height" in the number text form.
QString name(const QSizeF& s);

} // namespace Tessarine
