#pragma once

// Arithmetic between points, sizes, rectangles and scalars that Qt does not already offer.
// Componentwise means x with width and y with height. These live in namespace Tessarine, so a
// caller writes `using namespace Tessarine;` (argument lookup cannot find them for Qt types).

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>

namespace Tessarine {

inline QPointF operator*(const QPointF& a, const QPointF& b) { return {a.x() * b.x(), a.y() * b.y()}; }
inline QPointF operator/(const QPointF& a, const QPointF& b) { return {a.x() / b.x(), a.y() / b.y()}; }
inline QPointF operator*(const QPointF& p, const QSizeF& s) { return {p.x() * s.width(), p.y() * s.height()}; }
inline QPointF operator/(const QPointF& p, const QSizeF& s) { return {p.x() / s.width(), p.y() / s.height()}; }
// The dot product (written as a bullet in the original vocabulary).
inline double dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

inline QSizeF operator+(const QSizeF& a, double v) { return {a.width() + v, a.height() + v}; }
inline QSizeF operator-(const QSizeF& a, double v) { return {a.width() - v, a.height() - v}; }
inline QSizeF operator*(const QSizeF& a, const QSizeF& b) { return {a.width() * b.width(), a.height() * b.height()}; }
inline QSizeF operator/(const QSizeF& a, const QSizeF& b) { return {a.width() / b.width(), a.height() / b.height()}; }
// True only when the comparison holds for the widths and for the heights.
inline bool operator<(const QSizeF& a, const QSizeF& b) { return a.width() < b.width() && a.height() < b.height(); }
inline bool operator<=(const QSizeF& a, const QSizeF& b) { return a.width() <= b.width() && a.height() <= b.height(); }
inline bool operator>(const QSizeF& a, const QSizeF& b) { return a.width() > b.width() && a.height() > b.height(); }
inline bool operator>=(const QSizeF& a, const QSizeF& b) { return a.width() >= b.width() && a.height() >= b.height(); }

inline QRectF operator+(const QRectF& r, const QPointF& p) { return {r.x() + p.x(), r.y() + p.y(), r.width(), r.height()}; }
inline QRectF operator-(const QRectF& r, const QPointF& p) { return {r.x() - p.x(), r.y() - p.y(), r.width(), r.height()}; }
inline QRectF operator*(const QRectF& r, double v) { return {r.x() * v, r.y() * v, r.width() * v, r.height() * v}; }
inline QRectF operator/(const QRectF& r, double v) { return {r.x() / v, r.y() / v, r.width() / v, r.height() / v}; }
inline QRectF operator*(const QRectF& r, const QSizeF& s)
{
    return {r.x() * s.width(), r.y() * s.height(), r.width() * s.width(), r.height() * s.height()};
}
// The rectangle's width and height are taken as absolute values.
inline QRectF operator/(const QRectF& r, const QSizeF& s)
{
    return {r.x() / s.width(), r.y() / s.height(), std::abs(r.width()) / s.width(), std::abs(r.height()) / s.height()};
}
// Origins added and sizes added.
inline QRectF& operator+=(QRectF& r, const QRectF& other)
{
    r = QRectF(r.x() + other.x(), r.y() + other.y(), r.width() + other.width(), r.height() + other.height());
    return r;
}

// Componentwise minimum and maximum; round() takes halves away from zero.
inline QPointF min(const QPointF& a, const QPointF& b) { return {std::min(a.x(), b.x()), std::min(a.y(), b.y())}; }
inline QPointF max(const QPointF& a, const QPointF& b) { return {std::max(a.x(), b.x()), std::max(a.y(), b.y())}; }
inline QSizeF min(const QSizeF& a, const QSizeF& b) { return {std::min(a.width(), b.width()), std::min(a.height(), b.height())}; }
inline QSizeF max(const QSizeF& a, const QSizeF& b) { return {std::max(a.width(), b.width()), std::max(a.height(), b.height())}; }
inline QPointF round(const QPointF& p) { return {std::round(p.x()), std::round(p.y())}; }
inline QSizeF round(const QSizeF& s) { return {std::round(s.width()), std::round(s.height())}; }
inline QRectF round(const QRectF& r)
{
    return {std::round(r.x()), std::round(r.y()), std::round(r.width()), std::round(r.height())};
}
inline QSizeF ceil(const QSizeF& s) { return {std::ceil(s.width()), std::ceil(s.height())}; }

} // namespace Tessarine
