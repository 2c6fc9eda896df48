#pragma once

#include "platform/foundation/Color.h"

#include <QFont>
#include <Qt>

#include <optional>

namespace Tessarine {

// How a text is drawn: its font (the painter's when none), colour and paragraph alignment.
struct TextAttributes {
    std::optional<QFont> font;
    platform::foundation::Color foregroundColor = platform::foundation::Color::deviceRGB(0, 0, 0, 1);
    Qt::Alignment alignment = Qt::AlignLeft;
};

} // namespace Tessarine
