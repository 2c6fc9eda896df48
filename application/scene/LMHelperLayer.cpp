/*
 * Catches the order-in and layout action lookups of a layer and uses them to schedule a
 * zero-delay, one-shot timer that puts the layer back in its container. Lookups that come while a
 * move is pending share that timer. The container is held weakly, so once it is gone the layer
 * stays put.
 */
#include "application/scene/LMHelperLayer.h"

#include "platform/animation/Transaction.h"
#include "platform/foundation/Timer.h"

using platform::animation::Layer;
using platform::foundation::Timer;

LMHelperLayer::LMHelperLayer() : m_layoutAction{Layer::orderInActionKey, Layer::layoutActionKey} {}

// The copy shares the container but has no timer and its own alive token, so a move pending on the
// original never acts on the copy.
LMHelperLayer::LMHelperLayer(const LMHelperLayer &other)
    : Layer(other), m_layoutAction(other.m_layoutAction), m_containerLayer(other.m_containerLayer)
{
}

LMHelperLayer::~LMHelperLayer()
{
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

std::shared_ptr<platform::animation::Animation> LMHelperLayer::actionForKey(const QString &key)
{
    if (m_layoutAction.contains(key) && !m_updateTimer) {
        std::weak_ptr<int> alive = m_alive;
        m_updateTimer = Timer::schedule(0, false, [this, alive](Timer &) {
            if (!alive.expired())
                moveToContainer();
        });
    }
    return Layer::actionForKey(key);
}

void LMHelperLayer::moveToContainer()
{
    // Cleared ahead of the early returns below, since a timer left set would keep actionForKey
    // from scheduling again.
    if (m_updateTimer) {
        m_updateTimer->invalidate();
        m_updateTimer.reset();
    }
    const std::shared_ptr<Layer> container = m_containerLayer.lock();
    Layer *parent = superlayer();
    if (!container || !parent || parent == container.get())
        return;
    for (const std::shared_ptr<Layer> &sibling : parent->sublayers()) {
        if (sibling.get() != this)
            continue;
        // The parent's list supplies the owning pointer; this copy keeps the layer alive while it
        // changes parents.
        const std::shared_ptr<Layer> self = sibling;
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
        container->addSublayer(self);
        platform::animation::Transaction::commit();
        return;
    }
}

std::shared_ptr<Layer> LMHelperLayer::makePresentationCopy() const
{
    return std::make_shared<LMHelperLayer>(*this);
}
