/*
 * Picks the light or dark look from the resolved palette, through a callback handed to the base on
 * construction.
 */
#include "Tessarine/controls/VXVisualEffectView.h"

namespace Tessarine {

VXVisualEffectView::VXVisualEffectView(QWidget *parent)
    : VXPaletteControl(parent, [this] { updateMaterialAppearance(); })
{
}

void VXVisualEffectView::awakeFromNib()
{
    VisualEffectView::awakeFromNib();
    m_frame.observe();
}

void VXVisualEffectView::updateMaterialAppearance()
{
    // Any appearance other than dark gets the light look.
    const bool dark = m_frame.resolvedPalette().appearance() == platform::appkit::Appearance::Kind::dark;
    setLook(dark ? platform::controls::ViewLook::Dark : platform::controls::ViewLook::Light);
    setMaterial(Material::AppearanceBased);
}

}  // namespace Tessarine
