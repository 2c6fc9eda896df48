#include "VXVisualGuideBoxController.h"

#include "Tessarine/foundation/ClassBundle.h"

#include "platform/controls/TextField.h"

namespace Tessarine {

VXVisualGuideBoxController::VXVisualGuideBoxController(QObject *parent)
    : ViewController(QStringLiteral("VXVisualGuideBoxController"), &kQVXBundle(), parent)
{
}

platform::controls::TextField *VXVisualGuideBoxController::messageLabel() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("messageLabel"));
}

void VXVisualGuideBoxController::setMessage(const QString &message)
{
    m_message = message;
    if (auto *label = messageLabel())
        label->setStringValue(message);
}

void VXVisualGuideBoxController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (auto *label = messageLabel())
        label->setStringValue(m_message);
}

}  // namespace Tessarine
