#pragma once

#include "platform/foundation/Color.h"

#include <QList>
#include <QString>

// The numeric part shared by colour descriptions and colour names.
namespace ColorComponents {

// The pieces of the text split at "/", or at single blanks when it holds no "/", each read by
// its leading number (an empty piece or one without a number is 0).
QList<double> numbers(const QString &text);

// A calibrated colour by the count of components: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA, 5 or
// more the first three as RGB with alpha 1, none opaque black. Components are not clamped.
platform::foundation::Color colorFromComponents(const QList<double> &components);

}  // namespace ColorComponents
