/*
 * Paints a circular marker in layers, each over the last: checkerboard if asked, colour, then two
 * outlines.
 */
#include "Tessarine/colour/PickerMarker.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

namespace Tessarine::PickerMarker {

void draw(QPainter &painter, const QPointF &centre, double radius, const platform::foundation::Color &color,
          bool overCheckerboard)
{
    QPainterPath marker;
    marker.addEllipse(centre, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (overCheckerboard)
        painter.fillPath(marker, platform::imaging::toQBrush(NSColorExtension::checkerboardPattern()));
    painter.fillPath(marker, platform::imaging::toQColor(color));
    // Both strokes centre on the same outline, so (2.5 - 1.5) / 2 = 0.5 of black shows on either
    // side of the white.
    painter.strokePath(marker, QPen(Qt::black, 2.5));
    painter.strokePath(marker, QPen(Qt::white, 1.5));
    painter.restore();
}

}  // namespace Tessarine::PickerMarker
