#pragma once

#include <QRectF>

class QPainter;

namespace Tessarine {

// Drawing of the framework's fixed pieces of artwork, into any rectangle of any painter.
class QVXMacStyleKit {
public:
    // The bar at the top of a list entry: a light vertical grey gradient clipped to the nearest
    // whole width, a dark hairline along the bottom edge, and along the top edge a dark hairline
    // with a light line under it. The lines run from half a point inside the left edge to half a
    // point inside the right edge. Fixed light greys: the bar looks the same in every appearance.
    static void drawListEntryHeader(QPainter &painter, const QRectF &frame);
};

}  // namespace Tessarine
