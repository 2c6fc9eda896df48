#pragma once

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include <QImage>
#include <QPainter>

#include <optional>
#include <QRectF>

class QPainter;

namespace Tessarine {

// Draws an image over a bitmap with any blend mode: the modes QPainter has through it, the
// others (hue, saturation, color, luminosity, plus-darker) pixel by pixel with source-over
// compositing. The bitmap must be in a 32-bit premultiplied format.
class BlendModePainter {
public:
    BlendModePainter() = delete;

    // The composition mode QPainter uses for the blend mode; none for those it lacks.
    static std::optional<QPainter::CompositionMode> compositionMode(BlendMode mode);
    // The source scaled into the rectangle (pixels, top-left origin) of the target.
    static void draw(QImage &target, const QRectF &rect, const QImage &source, BlendMode mode);
};

}  // namespace Tessarine
