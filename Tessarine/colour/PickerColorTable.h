#pragma once

#include "Tessarine/colour/VXColorList.h"
#include "Tessarine/colour/VXHSLColorList.h"
#include "Tessarine/colour/VXHSVColorList.h"

#include <optional>

namespace Tessarine::PickerColorTable {

// The table of a picker that was given none: red, green, blue and red again, all at full strength.
const QList<platform::foundation::Color> &defaultColors();
const QList<VXColorValue> &defaultColorValues();

// The strength of the table at a hue, mixed between the two entries around it; none when the
// values have no such entries. count is the number of the table's colours.
struct Strength {
    double saturation;
    double brightness;
};
std::optional<Strength> strengthAt(const QList<VXColorValue> &values, qsizetype count, double hue);

// HSV and HSL saturation and value/luminocity of one colour.
struct SaturationValue {
    double saturation;
    double value;
};
SaturationValue hsvFromHSL(double saturation, double luminocity);
struct SaturationLuminocity {
    double saturation;
    double luminocity;
};
SaturationLuminocity hslFromHSV(double saturation, double value);

// The opaque colour of visual hue, saturation and value against the table; the fallback grey
// (and a warning) when the table has no strength for the hue.
platform::foundation::Color visualColor(const VXColorList &table, double hue, double saturation, double value);

platform::foundation::Color currentColor(const VXHSVColorList &list);
platform::foundation::Color currentColor(const VXHSLColorList &list);
// The HSL colour with the object's alpha when it has one, opaque otherwise.
platform::foundation::Color currentColorWithAlpha(const VXHSLColorList &list);

// The table's colour at the current hue: for an HSV list blended from white by the saturation,
// for an HSL list as it is. Without two colours: a warning and the first colour (red for none).
platform::foundation::Color hueColor(const VXHSVColorList &list);
platform::foundation::Color hueColor(const VXHSLColorList &list);

// The colour with hue, saturation and brightness in the working RGB space.
platform::foundation::Color hsbColor(double hue, double saturation, double brightness, double alpha);

}  // namespace Tessarine::PickerColorTable
