#pragma once

#include "platform/controls/Button.h"

#include <QFontMetricsF>
#include <QString>

namespace platform::controls {

// Fits a one-line title into a width by a button's line break mode: elided at the head, tail or
// middle, or left whole; answers the text flags for drawing it (wrapping for the wrapping modes).
int fitTitle(Button::LineBreakMode mode, const QFontMetricsF &metrics, QString &text, double width);

}  // namespace platform::controls
