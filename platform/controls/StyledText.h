#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace platform::controls {

// A text with the attributes a title may carry over its whole length: a font and a foreground
// colour. Absent attributes fall back to the control's font and the palette's text colour.
struct StyledText {
    QString text;
    std::optional<QFont> font;
    std::optional<QColor> foregroundColour;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const StyledText &) const = default;
};

}  // namespace platform::controls
