#pragma once

#include "platform/animation/Layer.h"

#include <memory>

namespace platform::animation {

// A layer whose delegate draws into every rendering of it, keeping no picture of that drawing:
// for a view whose own picture of its rendered layers already holds it.
class DirectlyDrawnLayer : public Layer {
public:
    DirectlyDrawnLayer() = default;
    // A copy shown while the layer moves is drawn by the same delegate.
    DirectlyDrawnLayer(const DirectlyDrawnLayer &other)
        : Layer(other)
    {
        setDelegate(other.delegate());
    }

    bool drawsDirectly() const override { return true; }

protected:
    std::shared_ptr<Layer> makePresentationCopy() const override { return std::make_shared<DirectlyDrawnLayer>(*this); }
};

}  // namespace platform::animation
