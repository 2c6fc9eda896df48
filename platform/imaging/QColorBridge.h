#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QBrush>
#include <QColor>
#include <QGradientStops>

// Where our colour value meets Qt's drawing. A QColor holds 16-bit components (half floats for
// extended colours), so a colour goes into a QColor only where drawing starts (QPainter, QPalette,
// images) and comes out of one only where Qt hands a colour over (palettes, colour dialogs).
namespace platform::imaging {

// Calibrated, sRGB and grey colours become extended RGB colours (out-of-range components kept);
// device colours become plain RGB colours when their components lie in 0 to 1. Alpha is held to
// 0 to 1 and a component that is not a number counts as 0, as QColor needs. No colour and a
// pattern give an invalid QColor.
QColor toQColor(const foundation::Color &color);
// A pattern gives a brush tiling its image, any other colour a solid brush of toQColor, no
// colour an empty brush.
QBrush toQBrush(const foundation::Color &color);
QGradientStops toQGradientStops(const foundation::GradientStops &stops);

// An extended RGB QColor gives a calibrated colour, any other valid one a device colour of its
// RGB components; an invalid QColor gives no colour.
foundation::Color colorFromQColor(const QColor &color);
// A texture brush gives a pattern of its image, a solid brush its colour, any other brush no
// colour.
foundation::Color colorFromQBrush(const QBrush &brush);
foundation::GradientStops gradientStopsFromQt(const QGradientStops &stops);

}  // namespace platform::imaging
