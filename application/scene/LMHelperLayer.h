#pragma once

#include "platform/animation/Layer.h"

#include <QStringList>

#include <memory>

namespace platform::foundation {
class Timer;
}

// A layer that belongs inside a container layer of a tree it does not own: whenever it is put
// somewhere (ordered in) or laid out, it goes back into its container on the next pass of the run
// loop. A layer without a superlayer is left where it is.
class LMHelperLayer : public platform::animation::Layer {
public:
    LMHelperLayer();
    LMHelperLayer(const LMHelperLayer &other);
    ~LMHelperLayer() override;

    std::shared_ptr<platform::animation::Layer> containerLayer() const { return m_containerLayer.lock(); }
    void setContainerLayer(const std::shared_ptr<platform::animation::Layer> &container) { m_containerLayer = container; }
    bool movePending() const { return m_updateTimer != nullptr; }

    std::shared_ptr<platform::animation::Animation> actionForKey(const QString &key) override;
    void moveToContainer();

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    QStringList m_layoutAction;
    std::weak_ptr<platform::animation::Layer> m_containerLayer;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    // Lets a pending move find out that the layer is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
