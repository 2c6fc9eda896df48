#pragma once

// The colour derivations of the appearance palette, the colour's stored form, and the
// framework's colour constants.
//
// An RGB colour keeps its colour space; a grey comes out as a calibrated RGB colour.

#include "platform/foundation/Color.h"

#include <QByteArray>

namespace Tessarine {

// Darker or lighter by the magnitude of the level: a positive level darkens in light mode and
// lightens in dark mode, a negative one the other way round. A colour that cannot be blended is
// logged and returned unchanged.
platform::foundation::Color dim(const platform::foundation::Color &color, double level, bool isDarkMode);

// Hue moved by `hue` (wrapping into 0...1); saturation and brightness moved that fraction of the
// way towards 1 (positive amounts) or towards 0 (negative ones). A grey (saturation at most
// 2/255) keeps its hue and saturation.
platform::foundation::Color adjust(const platform::foundation::Color &color, double hue, double saturate,
                                   double brighten);
// The same in the hue, saturation and lightness model: saturate and luminosity are added.
platform::foundation::Color adjustLuminosity(const platform::foundation::Color &color, double hue, double saturate,
                                             double luminosity);

// The calibrated colour of the hue, saturation and brightness (each 0...1).
platform::foundation::Color calibratedHSB(double hue, double saturation, double brightness, double alpha);

// The colour's stored form: a binary property list node of type "NSColor" with its red, green,
// blue and alpha components, each written as the exact double. Empty for no colour or one with
// components that are not finite.
QByteArray data(const platform::foundation::Color &color);
// The calibrated colour stored in the data, components exactly as stored; data that holds no
// colour gives light grey, with a warning.
platform::foundation::Color color(const QByteArray &data);

// The framework's exported colours, each made once on first use.
const platform::foundation::Color &kQVXColorDisabled();
const platform::foundation::Color &kQVXColorWeak();
const platform::foundation::Color &kQVXColorTint();
const platform::foundation::Color &kQVXColorStroke();

}  // namespace Tessarine
