#include "VXVisualGuidesController.h"

#include "VXVisualGuideBoxController.h"

#include "platform/animation/BasicAnimation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/View.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ScrollView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <limits>

namespace Tessarine {

using platform::animation::Transaction;

struct VXVisualGuidesController::ShownPopover {
    std::unique_ptr<VXVisualGuideBoxController> content = std::make_unique<VXVisualGuideBoxController>();
    std::unique_ptr<platform::controls::Popover> popover = std::make_unique<platform::controls::Popover>();
};

namespace {
constexpr double pulseDuration = 2.0;

// Our own scroll views and any of Qt's scroll areas around the view scroll it into sight.
void scrollIntoView(QWidget *view)
{
    platform::controls::ScrollView::scrollRectToVisible(view, QRectF(QPointF(), QSizeF(view->size())));
    for (QWidget *ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *scrollArea = qobject_cast<QScrollArea *>(ancestor))
            scrollArea->ensureWidgetVisible(view, 0, 0);
    }
}
}  // namespace

VXVisualGuidesController::VXVisualGuidesController(QObject *parent) : QObject(parent) {}

VXVisualGuidesController::~VXVisualGuidesController()
{
    hideGuides();
}

std::vector<platform::controls::Popover *> VXVisualGuidesController::popovers() const
{
    std::vector<platform::controls::Popover *> shown;
    for (const auto &entry : m_popovers)
        shown.push_back(entry->popover.get());
    return shown;
}

void VXVisualGuidesController::hideGuides()
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    for (const auto &layer : m_layers)
        layer->removeFromSuperlayer();
    m_layers.clear();
    for (const auto &entry : m_popovers)
        entry->popover->close();
    // The press that hides the guides may be on a popover's own panel: let it be delivered
    // before the panels go.
    if (!m_popovers.empty()) {
        auto retired = std::make_shared<std::vector<std::unique_ptr<ShownPopover>>>(std::move(m_popovers));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [retired] {}, Qt::QueuedConnection);
    }
    m_popovers.clear();
    Transaction::commit();
    m_localMouseMonitor.reset();
}

void VXVisualGuidesController::showGuide(const VXVisualGuide &guide)
{
    showGuides({guide});
}

void VXVisualGuidesController::showGuides(const std::vector<VXVisualGuide> &guides)
{
    hideGuides();
    m_guides = guides;
    Transaction::begin();
    Transaction::setDisableActions(true);
    for (const VXVisualGuide &guide : guides) {
        QWidget *view = guide.view();
        if (!view)
            continue;
        auto layer = std::make_shared<platform::animation::Layer>();
        layer->setBackgroundColor(Qt::transparent);
        scrollIntoView(view);
        layer->setFrame(guide.rect());
        if (auto *layered = qobject_cast<platform::appkit::View *>(view))
            layered->layer().addSublayer(layer);
        auto pulse = std::make_shared<platform::animation::BasicAnimation>(QStringLiteral("backgroundColor"));
        pulse->setFromValue(QColor(Qt::transparent));
        pulse->setToValue(guide.color());
        pulse->setDuration(pulseDuration);
        pulse->setAutoreverses(true);
        pulse->setRepeatCount(std::numeric_limits<float>::max());
        layer->addAnimation(pulse, QStringLiteral("backgroundColor"));
        m_layers.push_back(layer);

        auto shown = std::make_unique<ShownPopover>();
        shown->content->setMessage(guide.text());
        shown->popover->setContentViewController(shown->content.get());
        shown->popover->setBehavior(platform::controls::Popover::Behavior::ApplicationDefined);
        shown->popover->show(guide.rect(), view, platform::controls::Popover::Edge::Right);
        m_popovers.push_back(std::move(shown));
    }
    Transaction::commit();
    m_localMouseMonitor = platform::appkit::EventMonitor::addLocalMonitor(
        {QEvent::MouseButtonPress}, [this](QEvent *event) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                hideGuides();
        });
}

}  // namespace Tessarine
