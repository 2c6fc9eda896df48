#pragma once

#include "platform/foundation/Color.h"

#include <QString>

#include <array>
#include <optional>

// Hue, saturation and value or lightness of a colour's red, green and blue (components 0 to 1;
// hue a fraction of a full turn, 0 red, 1/3 green, 2/3 blue). Colours made here are opaque
// device colours.
namespace QVXExtension {

using ColorTriple = std::array<double, 3>;

// (h, s, v)
ColorTriple hsv(const platform::foundation::Color &color);
// (h, s, l); the saturation is d / (M + m) at every lightness, as the kernels expect.
ColorTriple hsl(const platform::foundation::Color &color);
platform::foundation::Color colorForHSV(const ColorTriple &hsv);
platform::foundation::Color colorForHSL(const ColorTriple &hsl);

// The text form of colours in stored settings: red, green, blue and alpha as decimal numbers
// with four significant digits, separated by single blanks ("1 0.5 0 1").
QString stringRepresentation(const platform::foundation::Color &color);
// Reads three or four finite numbers (alpha 1 when absent) into a device colour, exactly as
// written; none for any other text.
std::optional<platform::foundation::Color> colorWithString(const QString &text);

}  // namespace QVXExtension
