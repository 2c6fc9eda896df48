#pragma once

#include "Tessarine/foundation/VXFrameEditable.h"

namespace Tessarine {

// A frame-editable item that also turns: its rotation is in radians.
class VXFrameRotatable : public VXFrameEditable {
public:
    virtual double editRotation() const = 0;
    virtual void setEditRotation(double rotation) = 0;
};

} // namespace Tessarine
