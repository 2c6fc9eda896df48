#pragma once

namespace Tessarine {

class VXLockView;

// Decides whether and how a lock view unlocks when its padlock is clicked, typically by setting
// the view's isLocked to false.
class VXLockViewDelegate {
public:
    virtual ~VXLockViewDelegate() = default;
    virtual void unlock(VXLockView &lockView) = 0;
};

}  // namespace Tessarine
