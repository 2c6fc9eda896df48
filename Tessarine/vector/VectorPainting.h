#pragma once

#include "Tessarine/vector/GraphicsPath.h"
#include "Tessarine/vector/VXLineStyle.h"

#include <QPainter>
#include <QPen>

// How the vector model meets QPainter, settled once for every node that draws:
//  - Orientation: model coordinates are those of SVG, y growing downwards, which is QPainter's
//    own orientation; nothing is flipped, and a caller that wants another orientation sets it
//    on the painter before drawing.
//  - Transforms concatenated to the painter apply before what the painter already holds.
//  - Colour fills and hit tests use the even-odd rule; clips and gradient fills non-zero winding.
//  - Lines: dash lengths are absolute lengths in model units (QPen counts them in widths, so
//    they are divided by the width here), the miter limit is 10, caps and joins keep their
//    stored raw numbers.
namespace Tessarine {
class VXGradient;
struct VXRGBColor;
}  // namespace Tessarine

namespace Tessarine::VectorPainting {

// The pen that strokes a line of this style.
QPen pen(const VXLineStyle &line);
// Dash lengths in model units as QPen counts them, in widths: an odd pattern repeats once more;
// empty (a solid line) when no length is usable.
QList<qreal> dashesInWidths(const QList<double> &lengths, double width);

// Maps the source rectangle onto the target: the source's corner lands on the target's corner,
// scaled by the ratio of their sizes. False, with the painter untouched, for a source without
// area, which no scale can map.
bool mapSourceOntoTarget(QPainter &painter, const QRectF &target, const QRectF &source);

void fillEvenOdd(QPainter &painter, const GraphicsPath &path, const VXRGBColor &color);
// Fills the inside (non-zero winding) with the gradient: a linear one continues its end colours
// beyond both ends, a radial one its last colour beyond its circle. A gradient whose locations
// do not match its colours fills nothing.
void fillGradient(QPainter &painter, const GraphicsPath &path, const VXGradient &gradient);
// Makes the inside (even-odd) fully transparent.
void clearInside(QPainter &painter, const GraphicsPath &path);
void stroke(QPainter &painter, const GraphicsPath &path, const VXLineStyle &line);
// Narrows the painter's clip to the inside of the path by the non-zero winding rule.
void clipNonZero(QPainter &painter, const GraphicsPath &path);

}  // namespace Tessarine::VectorPainting
