#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

// Soft shadows for drawing code, as the layer renderer draws them for layers.
namespace platform::animation::shadow {

// Runs the drawing twice: first as a shadow (its coverage in the colour, blurred by sigma,
// moved by the offset), then as it is. The shadow is made at the painter's own units over the
// area (where the drawing may reach), so keep the painter unscaled for a sharp result.
void drawWithShadow(QPainter &painter, const QRectF &area, const QColor &colour, double sigma, const QPointF &offset,
                    const std::function<void(QPainter &)> &draw);

}  // namespace platform::animation::shadow
