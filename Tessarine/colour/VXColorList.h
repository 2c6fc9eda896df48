#pragma once

#include "platform/foundation/Color.h"

#include <QList>

namespace Tessarine {

// One entry of a picker colour table: the saturation and brightness of the strongest colour
// reachable at the hue. The hue is informative; the table's position of the entry counts.
struct VXColorValue {
    double hue;
    double saturation;
    double brightness;
};

// A picker colour table: colours at evenly spaced hues from 0 to 1 (the first and the last both
// red, closing the circle) and, in the same order, how strong each may be.
class VXColorList {
public:
    virtual ~VXColorList() = default;
    virtual QList<platform::foundation::Color> colors() const = 0;
    virtual QList<VXColorValue> colorValues() const = 0;
};

}  // namespace Tessarine
