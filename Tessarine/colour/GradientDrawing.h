#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QList>
#include <QRectF>

class QPainter;

namespace Tessarine::GradientDrawing {

// The colours at evenly spaced locations from 0 to 1 (one colour stands at 0).
platform::foundation::GradientStops evenlySpaced(const QList<platform::foundation::Color> &colors);

// The gradient's colour at a location, mixed linearly between the two stops around it and taking
// the end colours beyond the ends; no colour for fewer than two stops.
platform::foundation::Color interpolatedColor(const platform::foundation::GradientStops &stops, double location);

// Fills the rectangle (widget coordinates, y down) with the gradient running through its centre
// at the angle, counted in degrees counter-clockwise from the positive x axis with y up, and
// stretched so that its ends touch the rectangle's farthest corners. 0 runs left to right, 90
// bottom to top, -90 top to bottom.
void fill(QPainter &painter, const QRectF &rect, const platform::foundation::GradientStops &stops, double angle);

}  // namespace Tessarine::GradientDrawing
