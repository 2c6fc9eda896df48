#pragma once

#include "platform/foundation/Color.h"

class QWidget;

namespace Tessarine::LabelColors {

// The desktop's fainter label colours in the widget's light or dark look: outlines of bars,
// wheels and swatches.
platform::foundation::Color secondary(const QWidget &widget);
platform::foundation::Color tertiary(const QWidget &widget);

}  // namespace Tessarine::LabelColors
