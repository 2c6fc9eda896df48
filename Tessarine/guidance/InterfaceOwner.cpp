#include "Tessarine/guidance/InterfaceOwner.h"

#include "platform/appkit/Control.h"

namespace Tessarine {

void targetActionsAtOwner(QWidget *root, QObject *owner)
{
    if (!root)
        return;
    auto controls = root->findChildren<platform::appkit::Control *>();
    if (auto *rootControl = qobject_cast<platform::appkit::Control *>(root))
        controls.prepend(rootControl);
    for (platform::appkit::Control *control : controls) {
        if (!control->action().isEmpty() && !control->target())
            control->setTarget(owner);
    }
}

}  // namespace Tessarine
