#pragma once

#include "Tessarine/foundation/PaletteUser.h"

#include "platform/controls/Popover.h"
#include "platform/controls/ViewController.h"

namespace Tessarine {

// A popover in the light or dark look of its palette (its own, else the shared one), following
// that palette's mode changes. One made in code keeps the platform's look until given a palette.
class VXPopover : public platform::controls::Popover, public PaletteUser {
    Q_OBJECT
public:
    explicit VXPopover(QObject *parent = nullptr) : Popover(parent) {}
    ~VXPopover() override;

    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);
    // What an interface file calls once loaded: starts following the palette.
    void awakeFromNib();
    void updateAppearance();

private:
    void observe();

    QVXPalette *m_palette = nullptr;
};

}  // namespace Tessarine
