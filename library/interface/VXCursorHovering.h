#pragma once

// A control that a view showing it in a transformed layer drives by forwarded mouse events
// instead of its own tracking.
class VXCursorHovering {
public:
    virtual ~VXCursorHovering() = default;
    virtual bool isRemoteControlled() const = 0;
    virtual void setIsRemoteControlled(bool remote) = 0;
};
