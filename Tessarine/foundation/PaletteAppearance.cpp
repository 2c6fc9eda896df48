#include "Tessarine/foundation/PaletteAppearance.h"

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/ViewAppearance.h"

namespace Tessarine {

void matchOwnPaletteAppearance(QWidget &widget, const QVXPalette &own)
{
    using platform::appkit::ViewAppearance;
    ViewAppearance::set(widget, std::nullopt);
    const bool inheritsDark = ViewAppearance::effective(widget) == platform::appkit::Appearance::Kind::dark;
    if (inheritsDark != own.isDarkMode())
        ViewAppearance::set(widget, own.appearance());
}

}  // namespace Tessarine
