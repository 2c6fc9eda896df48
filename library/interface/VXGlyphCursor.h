#pragma once

#include <QCursor>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

// The pointers of the handles: a glyph given in a 16 by 16 box (y up) turned about the box's
// centre, stroked 3 wide in white and filled in black, with the hot spot in the middle. Angles are
// rounded half away from zero, so that a pointer moving along one side reuses one cursor.
class VXGlyphCursor {
public:
    static QPainterPath glyph(const QPolygonF &points);
    static QImage image(const QPainterPath &glyph, double degrees);
    static QCursor cursor(const QPainterPath &glyph, double degrees);
    static double roundedAngle(double degrees) { return std::round(degrees); }

    // The highlight glow of the handles.
    static QColor glowColor() { return QColor::fromRgbF(94 / 255.f, 171 / 255.f, 237 / 255.f, 1); }
};
