#pragma once

#include "platform/animation/Layer.h"

namespace Tessarine {

// A layer whose transform holds still while it is locked: transforms set meanwhile are ignored.
class VXLockLayer : public platform::animation::Layer {
public:
    VXLockLayer() = default;
    VXLockLayer(const VXLockLayer &other) = default;

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    void setTransform(const platform::animation::Transform3D &transform) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    bool m_locked = true;
};

}  // namespace Tessarine
