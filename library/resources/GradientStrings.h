#pragma once

#include "platform/foundation/GradientStop.h"

#include <QString>

#include <optional>

// Gradients stored as text: five numbers per stop, "location red green blue alpha", each with
// six decimals and separated by single blanks.
namespace QVXExtension {

// The gradient string; empty for a gradient without stops.
QString stringRepresentation(const platform::foundation::GradientStops &gradient);
// Reads a gradient string split at single blanks into n pieces: a multiple of 5 gives one stop
// per five; 1 to 4 pieces are one colour description, a plain gradient of that colour; 8 pieces
// are two colour descriptions of four numbers, a gradient from the first to the second. Any
// other count logs a warning and keeps the complete groups of five. The stop numbers are read in
// single precision and kept exactly as read, in calibrated colours.
platform::foundation::GradientStops gradientWithString(const QString &text);
// The style kit's gradient of that name when the kit has one, else the gradient string.
platform::foundation::GradientStops gradientWithName(const QString &name, const std::optional<QString> &styleKit);

}  // namespace QVXExtension
