#pragma once

// Edge insets (distances of a content area from the four edges of a rectangle) as QMarginsF,
// with the y axis growing upwards: the bottom inset raises a rectangle's origin. Qt already
// gives +, - and * with a number.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

namespace Tessarine {

// In the order the insets are stored and coded: top, left, bottom, right.
inline QMarginsF edgeInsets(double top, double left, double bottom, double right) { return {left, top, right, bottom}; }

// Top and bottom times the height, left and right times the width.
QMarginsF operator*(const QSizeF& size, const QMarginsF& insets);
QMarginsF max(const QMarginsF& a, const QMarginsF& b);
double minSide(const QMarginsF& insets);
double maxSide(const QMarginsF& insets);
// max(min(top, bottom), min(left, right)).
double maxMinSide(const QMarginsF& insets);
double width(const QMarginsF& insets);
double height(const QMarginsF& insets);
QSizeF size(const QMarginsF& insets);
// Every side rounded, halves away from zero.
QMarginsF round(const QMarginsF& insets);
QMarginsF scaled(const QMarginsF& insets, const QSizeF& by);
QMarginsF normed(const QMarginsF& insets, const QSizeF& by);
// The mean relative difference of the four sides.
double distance(const QMarginsF& a, const QMarginsF& b);
QRectF inset(const QRectF& rect, const QMarginsF& insets);

// Coded as the list [top, left, bottom, right].
QVariant encode(const QMarginsF& insets);
// Reads the list form (a short list is filled with zeros, with a warning) or a keyed record
// with "top", "left", "bottom" and "right"; any other shape gives zero insets with a warning.
// Throws platform::foundation::ArchiveError when a record's side holds no number.
QMarginsF decodeEdgeInsets(const QVariant& value);

} // namespace Tessarine
