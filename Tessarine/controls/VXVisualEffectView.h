#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/controls/VisualEffectView.h"

namespace Tessarine {

// A translucent backdrop in the light or dark look of its resolved palette, with the material
// that follows that look; it starts following the palette once woken from its interface file or
// given a palette.
class VXVisualEffectView : public VXPaletteControl<platform::controls::VisualEffectView> {
    Q_OBJECT
public:
    explicit VXVisualEffectView(QWidget *parent = nullptr);

    void awakeFromNib() override;
    void updateMaterialAppearance();
};

}  // namespace Tessarine
