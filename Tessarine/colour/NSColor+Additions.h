#pragma once

#include "platform/foundation/Color.h"

#include <QColorSpace>
#include <QList>

#include <stdexcept>

namespace Tessarine {

// What the pickers' colour table gives when it cannot make a colour: grey 0.5, opaque.
const platform::foundation::Color &fallbackPickerColor();

namespace NSColorExtension {

// A colour in the working (generic, calibrated) RGB space, components exactly as given; they
// keep values outside 0 to 1. Alpha is held to 0 to 1, and a component that is not a number
// counts as 0.
platform::foundation::Color calibratedColor(double red, double green, double blue, double alpha);

// The colour converted into the colour space and back into the working RGB space. Through the
// working space itself the components come back exactly. A colour without components (a pattern,
// no colour) or an unusable colour space logs one warning and gives the colour unchanged.
platform::foundation::Color roundTrip(const platform::foundation::Color &color, const QColorSpace &colorSpace);
// The same, but held to the colour space's gamut: the components are limited to 0 to 1 inside
// the colour space before they are converted back.
platform::foundation::Color roundTripInGamut(const platform::foundation::Color &color, const QColorSpace &colorSpace);

// (1 - fraction) * color + fraction * other, component by component in the working RGB space;
// no colour when either has no components (a pattern, no colour).
platform::foundation::Color blended(const platform::foundation::Color &color, double fraction,
                                    const platform::foundation::Color &other);

// Shared colours, each made once on first use.
// Drawn under colours that may be transparent: a 10 x 10 texture of dark grey with light grey
// lower-left and upper-right quarters.
// A pattern colour: draw it with platform::imaging::toQBrush.
const platform::foundation::Color &checkerboardPattern();
// The system's accent colour, the default tint of the framework's controls.
const platform::foundation::Color &defaultAccent();
// The system's separator colour.
const platform::foundation::Color &defaultSeparator();

// Thrown by encode() for a colour that has no red, green, blue and alpha components.
class CodingError : public std::runtime_error {
public:
    enum class Case { cannotGetComponents };

    explicit CodingError(Case errorCase);
    Case errorCase() const { return m_case; }

private:
    Case m_case;
};

// The coded form of a platform colour: exactly the four numbers red, green, blue, alpha.
// No colour, or a colour outside the RGB spaces (a grey), throws CodingError.
QList<double> encode(const platform::foundation::Color &color);

}  // namespace NSColorExtension
}  // namespace Tessarine
