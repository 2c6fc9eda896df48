#pragma once

// Bridges between the two drawing vocabularies: the path walk, a rounded rectangle with one
// radius per corner, line caps and joins from their stored raw numbers, and the table from a
// compositing operation to a blend mode. The y axis grows upwards (maxY is the top edge).

#include <QPainterPath>
#include <QRectF>
#include <Qt>

namespace Tessarine {

struct Radii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
};

// A new path with the same move, line, cubic curve and close elements.
QPainterPath cgPath(const QPainterPath& path);
// Starts at (minX + topLeft, maxY) and runs clockwise, top edge first; a corner whose radius is
// not above 0 is square. Radii are used unchanged, even when larger than half a side.
QPainterPath roundedRect(const QRectF& rect, const Radii& radii);

// butt 0, round 1, square 2; anything else butt.
Qt::PenCapStyle cgLineCap(int rawLineCapStyle);
// miter 0, round 1, bevel 2; anything else miter.
Qt::PenJoinStyle cgLineJoin(int rawLineJoinStyle);

enum class CompositingOperation {
    clear, copy, sourceOver, sourceIn, sourceOut, sourceAtop, destinationOver, destinationIn, destinationOut,
    destinationAtop, xor_, plusDarker, highlight, plusLighter, multiply, screen, overlay, darken, lighten,
    colorDodge, colorBurn, softLight, hardLight, difference, exclusion, hue, saturation, color, luminosity
};

enum class BlendMode {
    normal, multiply, screen, overlay, darken, lighten, colorDodge, colorBurn, softLight, hardLight, difference,
    exclusion, hue, saturation, color, luminosity, clear, copy, sourceIn, sourceOut, sourceAtop, destinationOver,
    destinationIn, destinationOut, destinationAtop, xor_, plusDarker, plusLighter
};

// The blend mode of the same name; source-over, highlight and raw values outside the table
// give normal.
BlendMode cgBlendMode(int rawCompositingOperation);
inline BlendMode cgBlendMode(CompositingOperation operation) { return cgBlendMode(int(operation)); }

} // namespace Tessarine
