#pragma once

#include "platform/appkit/TextAttributes.h"

#include <QFont>
#include <Qt>

namespace Tessarine {

// A paragraph style: how the lines of a text are aligned.
struct ParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The shared centred paragraph style, made once on first use; the same object at every read.
const ParagraphStyle &kVXParagraphStyleCentered();
// The attributes the switch button measures its texts with: only a font, the 16-point system font.
const platform::appkit::TextAttributes &switchButtonTextAttributes();
// The application's font at the given size in points, at least one.
QFont systemFont(double points);

}  // namespace Tessarine
