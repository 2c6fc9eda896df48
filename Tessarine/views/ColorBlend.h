#pragma once

#include "platform/foundation/Color.h"

#include <QImage>
#include <QRect>

namespace Tessarine {

// The "color" blend, which QPainter lacks: over the given pixels the image keeps its lightness
// and takes the hue and saturation of the colour, weighted by the colour's alpha. Stands in until
// the framework's image services offer the blend modes.
class ColorBlend {
public:
    // Works on a premultiplied ARGB32 image; other formats are converted first.
    static void apply(QImage &image, const QRect &pixels, const platform::foundation::Color &colour);
};

}  // namespace Tessarine
