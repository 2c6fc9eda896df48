#pragma once

#include "platform/animation/Layer.h"

namespace Tessarine {

// A layer that passes the sublayers it is given on to a target layer, so that a view using it as
// its root keeps its content in a layer of its choice (one that may live in another tree).
// Additions and insertions land in the target; changing the target carries everything forwarded
// so far over to the new one, and clearing it brings them back here. Replacing a sublayer is not
// forwarded. The layer never puts the target into a tree itself.
class VXForwardLayer : public platform::animation::Layer {
public:
    VXForwardLayer() = default;
    // A copy of the other layer's properties, without target.
    explicit VXForwardLayer(const platform::animation::Layer &other) : Layer(other) {}
    VXForwardLayer(const VXForwardLayer &other) : Layer(other) {}

    std::shared_ptr<Layer> forwardLayer() const { return m_forwardLayer; }
    void setForwardLayer(std::shared_ptr<Layer> target);
    bool isUpdatingSublayers() const { return m_isUpdatingSublayers; }

    // sublayers() stays the base's: the layer's own sublayers, not the forwarded ones.
    void setSublayers(const std::vector<std::shared_ptr<Layer>> &sublayers) override;
    void addSublayer(const std::shared_ptr<Layer> &layer) override;
    void insertSublayer(const std::shared_ptr<Layer> &layer, std::size_t index) override;
    void insertSublayerAbove(const std::shared_ptr<Layer> &layer, const Layer *sibling) override;
    void insertSublayerBelow(const std::shared_ptr<Layer> &layer, const Layer *sibling) override;

private:
    // The target that takes this layer, or none when the layer stays here.
    Layer *receiverFor(const std::shared_ptr<Layer> &layer) const;

    std::shared_ptr<Layer> m_forwardLayer;
    bool m_isUpdatingSublayers = false;
};

}  // namespace Tessarine
