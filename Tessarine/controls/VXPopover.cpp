#include "Tessarine/controls/VXPopover.h"

#include "platform/foundation/NotificationCenter.h"

namespace Tessarine {

using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

VXPopover::~VXPopover()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VXPopover::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observe();
}

void VXPopover::awakeFromNib()
{
    observe();
}

void VXPopover::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, QVXPalette::modeDidChangeNotification());
    center.addObserver(QVXPalette::modeDidChangeNotification(),
                       NotificationObject(static_cast<const QObject *>(&usedPalette())),
                       [this](const platform::foundation::Notification &) { updateAppearance(); }, this);
    updateAppearance();
}

void VXPopover::updateAppearance()
{
    setLook(usedPalette().appearance() == platform::appkit::Appearance::Kind::dark ? platform::controls::ViewLook::Dark
                                                                                   : platform::controls::ViewLook::Light);
}

}  // namespace Tessarine
