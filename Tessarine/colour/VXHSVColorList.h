#pragma once

#include "Tessarine/colour/VXColorList.h"

namespace Tessarine {

// A picked colour as visual hue, saturation and brightness (0 to 1) against a colour table:
// saturation and brightness 1 stand for the strongest colour of the table at the hue.
class VXHSVColorList : public VXColorList {
public:
    virtual double hue() const = 0;
    virtual double saturation() const = 0;
    virtual double brightness() const = 0;
    virtual void setHue(double hue) = 0;
    virtual void setSaturation(double saturation) = 0;
    virtual void setBrightness(double brightness) = 0;
};

}  // namespace Tessarine
