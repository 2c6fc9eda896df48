/*
 * Turns a polygon outline into a 16 by 16 cursor, black with a white rim, rotated by a given
 * angle.
 */
#include "library/interface/VXGlyphCursor.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

QPainterPath VXGlyphCursor::glyph(const QPolygonF &points)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QImage VXGlyphCursor::image(const QPainterPath &glyph, double degrees)
{
    // Turned counter-clockwise about (8, 8) with y up, then flipped into the image's rows.
    const QTransform turn = QTransform::fromTranslate(-8, -8) * QTransform().rotate(degrees)
        * QTransform::fromTranslate(8, 8) * QTransform(1, 0, 0, -1, 0, 16);
    // At 0 degrees the point (8, 12) lands on (8, 4), at 90 degrees on (4, 8).
    const QPainterPath path = turn.map(glyph);
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill must follow the stroke: it covers the inner half, leaving a rim 1.5 pixels wide.
    painter.strokePath(path, QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.fillPath(path, Qt::black);
    return image;
}

QCursor VXGlyphCursor::cursor(const QPainterPath &glyph, double degrees)
{
    // The hot spot is the centre of rotation, so it stays put at any angle.
    return QCursor(QPixmap::fromImage(image(glyph, degrees)), 8, 8);
}
