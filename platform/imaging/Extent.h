#pragma once

#include <QRect>
#include <QRectF>
#include <QTransform>

// Extents and regions of interest, the rules every image operation follows.
//
// Coordinates are working-space pixels with y up and the origin at the lower left; a bitmap of
// w x h pixels covers (0, 0, w, h), its first row at the top. An image's extent is the rectangle
// outside which it is transparent. It is finite, infinite (constant colours, clamped and tiled
// images, noise) or empty (the null rectangle: nothing to draw). Fractional extents are kept as
// given; rendering covers every pixel they touch.
//
// Nothing is computed until a context renders a rectangle. Rendering asks the final image for
// that rectangle, its region of interest (ROI), and every operation asks its inputs for the
// region it needs in their own coordinates:
//
//   operation            extent of the result              ROI asked of the input
//   transform T          bounds of T(extent)               bounds of T⁻¹(ROI), one pixel wider
//   crop to R            extent ∩ R                        ROI ∩ R
//   clamp to extent      infinite                          ROI pulled into the extent
//   tile                 infinite                          the whole extent
//   kernel               extent given at apply ∩ domain    per sampler: the ROI callback's
//                                                          answer for the destination, or the
//                                                          destination itself (one pixel wider)
//
// Outside its extent an image reads as transparent black unless it was clamped or tiled.
// The built-in filters state their own extents in BuiltinFilters.h.
namespace platform::imaging::extent {

// The infinite extent: finite arithmetic on it stays well defined.
QRectF infinite();
bool isInfinite(const QRectF &rect);
// True for the null rectangle and any rectangle without area.
bool isEmpty(const QRectF &rect);

// Union and intersection where an empty extent is nothing and the infinite one is everything.
QRectF united(const QRectF &a, const QRectF &b);
QRectF intersected(const QRectF &a, const QRectF &b);
// Bounds of the transformed rectangle; infinite stays infinite, empty stays empty.
QRectF transformed(const QRectF &rect, const QTransform &transform);
// Grown by dx and dy on each side (infinite and empty stay as they are).
QRectF outset(const QRectF &rect, double dx, double dy);
// The whole pixels a finite rectangle touches; an empty QRect for an empty one.
QRect integral(const QRectF &rect);

}  // namespace platform::imaging::extent
