/*
 * Keeps a view's layer in a container layer that the view does not own. The first non-null
 * container swaps in the helper layer, and each call of setContainerLayer tries the move at once,
 * while a change of parent widget schedules it through a zero-delay timer. View and helper layer
 * each hold their own weak reference to the container and their own timer, so a new container has
 * to reach both.
 */
#include "application/scene/LMLayerHelperView.h"

#include "application/scene/LMHelperLayer.h"

#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Timer.h"

#include <QEvent>

#include <mutex>

using platform::foundation::Timer;

LMLayerHelperView::LMLayerHelperView(QWidget *parent) : View(parent) {}

void LMLayerHelperView::registerInterfaceClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        platform::appkit::InterfaceLoader::registerClass<LMLayerHelperView>(QStringLiteral("LMLayerHelperView"));
    });
}

LMLayerHelperView::~LMLayerHelperView()
{
    if (m_updateTimer)
        m_updateTimer->invalidate();
}

void LMLayerHelperView::setContainerLayer(const std::shared_ptr<platform::animation::Layer> &container)
{
    m_containerLayer = container;
    if (container && !m_fixedLayer)
        installHelperLayer();
    // A null container is passed on too: both references are then empty and the layer stays where
    // it is.
    if (m_fixedLayer)
        m_fixedLayer->setContainerLayer(container);
    moveToContainer();
}

void LMLayerHelperView::installHelperLayer()
{
    auto helper = std::make_shared<LMHelperLayer>();
    // Held so that the old layer stays valid while its controls are taken over and it is replaced.
    const std::shared_ptr<platform::animation::Layer> old = layerPointer();
    platform::animation::Transaction::begin();
    platform::animation::Transaction::setDisableActions(true);
    // The controls' layers were added to the view's first layer, which the new one replaces.
    for (const std::shared_ptr<platform::animation::Layer> &control : std::vector(old->sublayers()))
        helper->addSublayer(control);
    old->removeFromSuperlayer();
    setRootLayer(helper);
    platform::animation::Transaction::commit();
    m_fixedLayer = std::move(helper);
}

void LMLayerHelperView::moveToContainer()
{
    if (m_updateTimer) {
        m_updateTimer->invalidate();
        m_updateTimer.reset();
    }
    const std::shared_ptr<platform::animation::Layer> container = m_containerLayer.lock();
    // Without a parent widget the layer is left alone; gaining one raises ParentChange, which
    // schedules another try.
    if (!container || !parentWidget() || layer().superlayer() == container.get())
        return;
    platform::animation::Transaction::begin();
    platform::animation::Transaction::setDisableActions(true);
    container->addSublayer(layerPointer());
    platform::animation::Transaction::commit();
}

bool LMLayerHelperView::event(QEvent *event)
{
    const bool handled = View::event(event);
    // Several parent changes before the timer fires lead to one move, which uses the parent and
    // container as they are by then.
    if (event->type() == QEvent::ParentChange && !m_updateTimer)
        m_updateTimer = Timer::schedule(0, false, [this](Timer &) { moveToContainer(); }, this);
    return handled;
}
