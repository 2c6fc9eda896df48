#include "Tessarine/views/VXForwardLayer.h"

namespace Tessarine {

using platform::animation::Layer;

void VXForwardLayer::setForwardLayer(std::shared_ptr<Layer> target)
{
    if (m_forwardLayer) {
        // A copy: each move changes the old target's list.
        const auto forwarded = m_forwardLayer->sublayers();
        for (const auto &layer : forwarded) {
            if (target)
                target->addSublayer(layer);
            else
                Layer::addSublayer(layer);
        }
    }
    m_forwardLayer = std::move(target);
    if (!m_forwardLayer)
        return;
    const auto own = sublayers();
    for (const auto &layer : own) {
        if (layer != m_forwardLayer)
            m_forwardLayer->addSublayer(layer);
    }
}

Layer *VXForwardLayer::receiverFor(const std::shared_ptr<Layer> &layer) const
{
    return m_forwardLayer && layer != m_forwardLayer ? m_forwardLayer.get() : nullptr;
}

void VXForwardLayer::setSublayers(const std::vector<std::shared_ptr<Layer>> &layers)
{
    Layer::setSublayers(layers);
    if (m_isUpdatingSublayers || !m_forwardLayer)
        return;
    m_isUpdatingSublayers = true;
    const auto own = sublayers();
    for (const auto &layer : own) {
        if (layer != m_forwardLayer)
            m_forwardLayer->addSublayer(layer);
    }
    m_isUpdatingSublayers = false;
}

void VXForwardLayer::addSublayer(const std::shared_ptr<Layer> &layer)
{
    if (Layer *target = receiverFor(layer))
        target->addSublayer(layer);
    else
        Layer::addSublayer(layer);
}

void VXForwardLayer::insertSublayer(const std::shared_ptr<Layer> &layer, std::size_t index)
{
    if (Layer *target = receiverFor(layer))
        target->insertSublayer(layer, std::min(index, target->sublayers().size()));
    else
        Layer::insertSublayer(layer, index);
}

// A sibling that is not under the target counts as none; the base layer already reads it so.
void VXForwardLayer::insertSublayerAbove(const std::shared_ptr<Layer> &layer, const Layer *sibling)
{
    if (Layer *target = receiverFor(layer))
        target->insertSublayerAbove(layer, sibling);
    else
        Layer::insertSublayerAbove(layer, sibling);
}

void VXForwardLayer::insertSublayerBelow(const std::shared_ptr<Layer> &layer, const Layer *sibling)
{
    if (Layer *target = receiverFor(layer))
        target->insertSublayerBelow(layer, sibling);
    else
        Layer::insertSublayerBelow(layer, sibling);
}

}  // namespace Tessarine
