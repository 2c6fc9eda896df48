#pragma once

#include "platform/appkit/View.h"

#include <memory>

namespace platform::animation {
class Layer;
}
namespace platform::foundation {
class Timer;
}
class LMHelperLayer;

// A view whose layer lives inside a container layer of another tree (a holder's controls inside
// the canvas's perspective controls layer): whenever the view is moved, its layer is back in the
// container on the next pass of the run loop. From its first container on, the view's layer is a
// helper layer, which also goes back when the layer tree itself moves it (ordered in elsewhere,
// laid out).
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
    // The layer that keeps itself in the container; none before the first container.
    std::shared_ptr<LMHelperLayer> fixedLayer() const { return m_fixedLayer; }

protected:
    bool event(QEvent *event) override;

private:
    // The helper layer takes the place of the view's own layer, with the controls already in it.
    void installHelperLayer();

    std::weak_ptr<platform::animation::Layer> m_containerLayer;
    std::shared_ptr<LMHelperLayer> m_fixedLayer;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
};
