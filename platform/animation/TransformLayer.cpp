/*
 * Clones the layer as a TransformLayer, so presentation copies keep preservesDepth().
 */
#include "platform/animation/TransformLayer.h"

namespace platform::animation {

std::shared_ptr<Layer> TransformLayer::makePresentationCopy() const
{
    return std::make_shared<TransformLayer>(*this);
}

}  // namespace platform::animation
