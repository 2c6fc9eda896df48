#pragma once

// The colour derivations of the appearance palette, the colour's stored form, and the
// framework's colour constants.
//
// Colours in the extended RGB form (QColor::ExtendedRgb) are the calibrated colours and keep that
// form; plain RGB colours are the device colours and keep theirs; any other colour is converted
// to a device colour first.

#include <QByteArray>
#include <QColor>

namespace Tessarine {

// Darker or lighter by the magnitude of the level: a positive level darkens in light mode and
// lightens in dark mode, a negative one the other way round. A colour that cannot be blended is
// logged and returned unchanged.
QColor dim(const QColor &color, double level, bool isDarkMode);

// Hue moved by `hue` (wrapping into 0...1); saturation and brightness moved that fraction of the
// way towards 1 (positive amounts) or towards 0 (negative ones). A grey (saturation at most
// 2/255) keeps its hue and saturation.
QColor adjust(const QColor &color, double hue, double saturate, double brighten);
// The same in the hue, saturation and lightness model: saturate and luminosity are added.
QColor adjustLuminosity(const QColor &color, double hue, double saturate, double luminosity);

// The colour's stored form: a binary property list node of type "NSColor" with its red, green,
// blue and alpha components. Empty for an invalid colour or one with components that are not
// finite.
QByteArray data(const QColor &color);
// The colour stored in the data; data that holds no colour gives light grey, with a warning.
QColor color(const QByteArray &data);

// The framework's exported colours, each made once on first use.
const QColor &kQVXColorDisabled();
const QColor &kQVXColorWeak();
const QColor &kQVXColorTint();
const QColor &kQVXColorStroke();

}  // namespace Tessarine
