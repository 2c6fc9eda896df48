/*
 * Passes transforms to the base layer only while unlocked.
 */
#include "Tessarine/controls/VXLockLayer.h"

namespace Tessarine {

void VXLockLayer::setTransform(const platform::animation::Transform3D &transform)
{
    if (!m_locked)
        Layer::setTransform(transform);
}

std::shared_ptr<platform::animation::Layer> VXLockLayer::makePresentationCopy() const
{
    // Copying as this class carries the lock flag along, so a locked layer's copy ignores
    // transforms too.
    return std::make_shared<VXLockLayer>(*this);
}

}  // namespace Tessarine
