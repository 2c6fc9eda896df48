#pragma once

#include "platform/foundation/Color.h"

#include <QPointF>

class QPainter;

namespace Tessarine::PickerMarker {

// The pickers' markers and the colour sliders' knobs: a circle around the point, filled with the
// colour (over the checkerboard when asked, for colours that may be transparent) and ringed in
// white inside black.
void draw(QPainter &painter, const QPointF &centre, double radius, const platform::foundation::Color &color,
          bool overCheckerboard = false);

}  // namespace Tessarine::PickerMarker
