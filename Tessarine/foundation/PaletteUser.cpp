#include "Tessarine/foundation/PaletteUser.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/NotificationCenter.h"

using platform::animation::Layer;
using platform::appkit::View;
using platform::appkit::ViewAppearance;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

namespace Tessarine {

QVXPalette &PaletteUser::usedPalette() const
{
    if (QVXPalette *own = palette())
        return *own;
    if (const auto *widget = dynamic_cast<const QWidget *>(this)) {
        const QWidget *window = widget->window();
        if (const auto *windowUser = dynamic_cast<const PaletteUser *>(window); windowUser && windowUser != this)
            return windowUser->usedPalette();
    }
    return QVXPalette::shared();
}

void paletteNeedsRedrawWithNotification(View &view, const Notification *)
{
    view.setNeedsDisplay();
    const auto *user = dynamic_cast<const PaletteUser *>(&view);
    QVXPalette *own = user ? user->palette() : nullptr;
    if (!own)
        return;
    ViewAppearance::set(view, std::nullopt);
    const bool inheritsDark = ViewAppearance::effective(view) == platform::appkit::Appearance::Kind::dark;
    if (inheritsDark != own->isDarkMode())
        ViewAppearance::set(view, own->appearance());
}

void paletteNeedsRedrawWithNotification(Layer &layer, const Notification *)
{
    layer.setNeedsDisplay();
}

void observePalette(View &view)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(&view, QVXPalette::modeDidChangeNotification());
    const QVXPalette *used = dynamic_cast<const PaletteUser *>(&view) ? &dynamic_cast<const PaletteUser &>(view).usedPalette()
                                                                      : &QVXPalette::shared();
    center.addObserver(QVXPalette::modeDidChangeNotification(), NotificationObject(static_cast<const QObject *>(used)),
                       [&view](const Notification &notification) { paletteNeedsRedrawWithNotification(view, &notification); },
                       &view);
    paletteNeedsRedrawWithNotification(view);
}

void observePalette(const std::shared_ptr<Layer> &layer, const QVXPalette &palette)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const void *owner = layer.get();
    center.removeObserver(owner, QVXPalette::modeDidChangeNotification());
    center.addObserver(QVXPalette::modeDidChangeNotification(), NotificationObject(static_cast<const QObject *>(&palette)),
                       [weak = std::weak_ptr<Layer>(layer)](const Notification &notification) {
                           if (const std::shared_ptr<Layer> alive = weak.lock())
                               paletteNeedsRedrawWithNotification(*alive, &notification);
                       },
                       owner);
    paletteNeedsRedrawWithNotification(*layer);
}

}  // namespace Tessarine
