#pragma once

#include <QVariant>

namespace platform::animation {

// The value between from (t = 0) and to (t = 1) of an animated property. Numbers, points,
// sizes, rectangles, colours, transforms, paths with matching elements, images (cross-faded)
// and lists of these are interpolated; other values jump to 'to' at the half-way mark. t may
// leave 0...1 (overshooting timing curves) and extrapolates where that makes sense.
QVariant interpolateValues(const QVariant &from, const QVariant &to, double t);

// from + by for numbers, points, sizes and rectangles (a "by" animation); transforms are
// concatenated; anything else answers by.
QVariant addValues(const QVariant &from, const QVariant &by);

// to - by, the start of an animation that has only "by" and "to".
QVariant subtractValues(const QVariant &to, const QVariant &by);

}  // namespace platform::animation
