#pragma once

#include "platform/foundation/Color.h"

#include <QString>

#include <optional>

// Colours stored as text (text colours of holders, effect settings, frame materials), in the
// colour description form:
//
//   ""                    black
//   "NoiseFull.png"       a pattern tiling the application's image of that name
//   "#FF8000", "#FF800080" one component per hexadecimal pair, divided by 255
//   "0.5", "0.5/0.25", "1 0 0", "1 0 0 0.5"  numbers split at "/", else at single blanks
//
// By count: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA, 5 or more the first three as RGB, none
// opaque black. A pattern is a pattern colour of the image; every other result is a calibrated
// colour whose components are the numbers exactly as read.
class VXColor {
public:
    // A hue as a fraction of a full turn, saturation and value.
    struct HSV {
        double hue;
        double saturation;
        double value;
    };

    // Never fails: unreadable parts count as 0.
    static platform::foundation::Color colorFromDescription(const QString &description);
    // "%f %f %f %f" of red, green, blue and alpha; four zeros for a pattern.
    static QString descriptionForNSColor(const platform::foundation::Color &color);
    // An opaque calibrated colour; p, q and t are worked out in single precision.
    static platform::foundation::Color colorFromHsv(const HSV &hsv);
    // A pattern of the application's image "NoiseFull.png", made once; none, with a warning
    // line, when the image is missing.
    static std::optional<platform::foundation::Color> noiseColor();
};
