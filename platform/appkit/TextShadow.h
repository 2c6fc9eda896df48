#pragma once

#include <QColor>
#include <QSizeF>

namespace platform::appkit {

// A shadow drawn under text: the glyphs in the colour, moved by the offset (y down) and
// softened by the blur radius (the standard deviation is half of it).
struct TextShadow {
    QColor color = QColor(0, 0, 0, 85);
    QSizeF offset;
    double blurRadius = 0;

    bool operator==(const TextShadow &other) const = default;
};

}  // namespace platform::appkit
