#pragma once

#include "Tessarine/colour/VXColorList.h"

namespace Tessarine {

// A picked colour as visual hue, HSL saturation and luminocity (0 to 1) against a colour table.
class VXHSLColorList : public VXColorList {
public:
    virtual double hue() const = 0;
    virtual double saturation() const = 0;
    virtual double luminocity() const = 0;
};

}  // namespace Tessarine
