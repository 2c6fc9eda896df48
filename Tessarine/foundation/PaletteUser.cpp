#include "Tessarine/foundation/PaletteUser.h"

#include "Tessarine/foundation/PaletteAppearance.h"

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
    if (QVXPalette *own = user ? user->palette() : nullptr)
        matchOwnPaletteAppearance(view, *own);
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
    // The registration ends itself at the first change after its layer is gone.
    auto token = std::make_shared<platform::foundation::ObserverToken>();
    *token = center.addObserver(
        QVXPalette::modeDidChangeNotification(), NotificationObject(static_cast<const QObject *>(&palette)),
        [weak = std::weak_ptr<Layer>(layer), token](const Notification &notification) {
            if (const std::shared_ptr<Layer> alive = weak.lock())
                paletteNeedsRedrawWithNotification(*alive, &notification);
            else
                NotificationCenter::defaultCenter().removeObserver(*token);
        },
        owner);
    paletteNeedsRedrawWithNotification(*layer);
}

}  // namespace Tessarine
