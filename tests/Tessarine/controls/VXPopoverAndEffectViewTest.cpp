/*
 * Checks that a popover and an effect view take their light or dark look from a palette and change
 * with it. The popover is handed its palette directly, while the effect view finds the one of its
 * window when it wakes. Both tests use palettes of their own, so that following the shared palette
 * by mistake would show.
 */
#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXPopover.h"
#include "Tessarine/controls/VXVisualEffectView.h"

using namespace Tessarine;
using platform::controls::ViewLook;

namespace {

std::unique_ptr<QVXPalette> paletteIn(QVXPalette::Mode mode)
{
    auto palette = std::make_unique<QVXPalette>(std::nullopt, std::nullopt);
    palette->setMode(mode);
    return palette;
}

}  // namespace

TEST(VXPopoverTest, FollowsOnlyItsOwnPalette)
{
    VXPopover popover;
    EXPECT_EQ(popover.look(), ViewLook::Inherited) << "made in code, it waits for a palette";
    const auto palette = paletteIn(QVXPalette::Mode::dark);
    popover.setPalette(palette.get());
    EXPECT_EQ(popover.look(), ViewLook::Dark);
    palette->setMode(QVXPalette::Mode::light);
    EXPECT_EQ(popover.look(), ViewLook::Light);
    // The shared palette outlives this test, so its mode is noted here and put back at the end.
    // EXPECT does not leave the function, so a failed check still reaches that line.
    const QVXPalette::Mode sharedMode = QVXPalette::shared().mode();
    QVXPalette::shared().setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(popover.look(), ViewLook::Light) << "the shared palette is no longer followed";
    QVXPalette::shared().setMode(sharedMode);
}

TEST(VXVisualEffectViewTest, WakesInItsWindowPaletteWithTheFollowingMaterial)
{
    const auto palette = paletteIn(QVXPalette::Mode::dark);
    PaletteWindowView window;
    window.setPalette(palette.get());
    auto *effect = new VXVisualEffectView(&window);
    // A fixed material is set first, so that the change to AppearanceBased can only come from
    // awakeFromNib().
    effect->setMaterial(platform::controls::VisualEffectView::Material::Light);
    effect->awakeFromNib();
    EXPECT_EQ(effect->look(), ViewLook::Dark);
    EXPECT_EQ(effect->material(), platform::controls::VisualEffectView::Material::AppearanceBased);
    palette->setMode(QVXPalette::Mode::light);
    EXPECT_EQ(effect->look(), ViewLook::Light);
}
