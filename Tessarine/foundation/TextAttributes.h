#pragma once

#include <QColor>
#include <QFont>
#include <Qt>

#include <optional>

namespace Tessarine {

// How a text is drawn: its font (the painter's when none), colour and paragraph alignment.
struct TextAttributes {
    std::optional<QFont> font;
    QColor foregroundColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
};

} // namespace Tessarine
