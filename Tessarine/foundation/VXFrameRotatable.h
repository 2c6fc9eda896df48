#pragma once

#include "Tessarine/foundation/VXFrameEditable.h"

namespace Tessarine {

// A frame-editable item that also turns: its rotation is in radians.
class VXFrameRotatable : public VXFrameEditable {
public:
    virtual double rotation() const = 0;
    virtual void setRotation(double rotation) = 0;
};

} // namespace Tessarine
