#pragma once

#include "platform/animation/Layer.h"

namespace platform::animation {

// A layer whose sublayers keep their 3D placement: they are not flattened into its plane but
// drawn and hit-tested together by depth, as parts of one 3D scene. It draws nothing of its own
// (no background, contents, border, shadow or mask).
class TransformLayer : public Layer {
public:
    TransformLayer() = default;
    TransformLayer(const TransformLayer &other) = default;

    bool preservesDepth() const override { return true; }

protected:
    std::shared_ptr<Layer> makePresentationCopy() const override;
};

}  // namespace platform::animation
