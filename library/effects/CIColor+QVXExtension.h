#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// Hue, saturation and value or lightness of a colour's red, green and blue (components 0 to 1;
// hue a fraction of a full turn, 0 red, 1/3 green, 2/3 blue). Colours made here are opaque.
namespace QVXExtension {

using ColorTriple = std::array<double, 3>;

// (h, s, v)
ColorTriple hsv(const QColor &color);
// (h, s, l); the saturation is d / (M + m) at every lightness, as the kernels expect.
ColorTriple hsl(const QColor &color);
QColor colorForHSV(const ColorTriple &hsv);
QColor colorForHSL(const ColorTriple &hsl);

// The text form of colours in stored settings: red, green, blue and alpha as decimal numbers
// separated by single blanks ("1 0.5 0 1").
QString stringRepresentation(const QColor &color);
// Reads three or four numbers (alpha 1 when absent); none for any other text.
std::optional<QColor> colorWithString(const QString &text);

}  // namespace QVXExtension
