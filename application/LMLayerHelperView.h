#pragma once

#include "platform/appkit/View.h"

#include <memory>

namespace platform::animation {
class Layer;
}
namespace platform::foundation {
class Timer;
}

// A view whose layer lives inside a container layer of another tree (a holder's controls inside
// the canvas's perspective controls layer): whenever the view is moved, its layer is back in the
// container on the next pass of the run loop.
class LMLayerHelperView : public platform::appkit::View {
    Q_OBJECT

public:
    explicit LMLayerHelperView(QWidget *parent = nullptr);
    ~LMLayerHelperView() override;

    // Makes the class known to interface files, once.
    static void registerInterfaceClass();

    std::shared_ptr<platform::animation::Layer> containerLayer() const { return m_containerLayer.lock(); }
    void setContainerLayer(const std::shared_ptr<platform::animation::Layer> &container);
    bool movePending() const { return m_updateTimer != nullptr; }
    void moveToContainer();

protected:
    bool event(QEvent *event) override;

private:
    std::weak_ptr<platform::animation::Layer> m_containerLayer;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
};
