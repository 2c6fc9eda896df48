#pragma once

#include "Tessarine/foundation/QVXPalette.h"

#include <memory>

namespace platform::animation {
class Layer;
}
namespace platform::appkit {
class View;
}
namespace platform::foundation {
class Notification;
}

namespace Tessarine {

// A view, window or layer that may carry a palette of its own. The palette it draws with is its
// own, else (for a view) its window's when the window is a palette user too, else the shared one.
class PaletteUser {
public:
    virtual ~PaletteUser() = default;

    // The object's own palette, none when it has none.
    virtual QVXPalette *palette() const = 0;

    QVXPalette &usedPalette() const;
};

// Marks the view for drawing again. A palette user with its own palette also gets the look of
// that palette where the look it inherits differs, and none of its own where they agree.
void paletteNeedsRedrawWithNotification(platform::appkit::View &view,
                                        const platform::foundation::Notification *notification = nullptr);
// Marks the layer for drawing again.
void paletteNeedsRedrawWithNotification(platform::animation::Layer &layer,
                                        const platform::foundation::Notification *notification = nullptr);

// Redraws the view whenever its used palette changes (an earlier registration of the view is
// dropped first, so that it hears only the palette it uses now), and once at once.
void observePalette(platform::appkit::View &view);
// The same for a layer drawn with the given palette. The layer is held weakly: once it is gone
// its registration does nothing (a later call for a new layer at the same address replaces it).
void observePalette(const std::shared_ptr<platform::animation::Layer> &layer, const QVXPalette &palette);

}  // namespace Tessarine
