#pragma once

#include "platform/appkit/TextShadow.h"

#include <QColor>
#include <QFont>
#include <Qt>

#include <optional>

namespace platform::appkit {

// How lines end when the text is wider than its box.
enum class LineBreakMode {
    WordWrapping,    // break between words (inside a word only when one word is too long)
    CharWrapping,    // break anywhere
    Clipping,        // one line per paragraph, cut at the edge
    TruncatingTail,  // one line per paragraph, ending in "…" where it is cut
};

// The look of a run of styled text. Without a font the application's font is used, without a
// colour black. Alignment and line-break mode are paragraph properties: the text's first
// character decides them for the whole text.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<TextShadow> shadow;
    Qt::Alignment alignment = Qt::AlignLeft;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    bool strikethrough = false;

    bool operator==(const TextAttributes &other) const = default;
};

}  // namespace platform::appkit
