#include "PaletteTestSupport.h"

#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/foundation/QVXPalette.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/appkit/Window.h"

using namespace Tessarine;
using platform::appkit::Appearance;
using platform::appkit::View;
using platform::appkit::ViewAppearance;
using platform::appkit::Window;

namespace {

class PaletteView : public View, public PaletteUser {
public:
    explicit PaletteView(QWidget *parent = nullptr) : View(parent) {}
    QVXPalette *palette() const override { return m_palette; }
    void setOwnPalette(QVXPalette *palette) { m_palette = palette; }

private:
    QVXPalette *m_palette = nullptr;
};

class PaletteWindow : public Window, public PaletteUser {
public:
    PaletteWindow() : Window(Window::Style::Document) {}
    QVXPalette *palette() const override { return m_palette; }
    void setOwnPalette(QVXPalette *palette) { m_palette = palette; }

private:
    QVXPalette *m_palette = nullptr;
};

class PaletteUserTest : public PaletteTestSupport::PaletteFixture {};

TEST_F(PaletteUserTest, AViewUsesItsOwnPaletteElseItsWindowsElseTheShared)
{
    QVXPalette windowPalette(std::nullopt, std::nullopt);
    QVXPalette viewPalette(std::nullopt, std::nullopt);
    PaletteWindow window;
    auto *view = new PaletteView(&window);

    EXPECT_EQ(&view->usedPalette(), &QVXPalette::shared());
    window.setOwnPalette(&windowPalette);
    EXPECT_EQ(&view->usedPalette(), &windowPalette);
    view->setOwnPalette(&viewPalette);
    EXPECT_EQ(&view->usedPalette(), &viewPalette);
}

TEST_F(PaletteUserTest, AViewWithItsOwnDarkPaletteTurnsDarkInALightWindowAndBack)
{
    QVXPalette own(std::nullopt, std::nullopt);
    own.setMode(QVXPalette::Mode::dark);
    Window window(Window::Style::Document);
    auto *view = new PaletteView(&window);
    auto *inner = new QWidget(view);
    view->setOwnPalette(&own);
    observePalette(*view);

    EXPECT_EQ(ViewAppearance::own(*view), Appearance::Kind::dark);
    EXPECT_EQ(ViewAppearance::effective(*inner), Appearance::Kind::dark);
    // Qt's own widgets inside follow the look.
    EXPECT_LT(inner->palette().color(QPalette::Window).lightnessF(), 0.5);
    EXPECT_TRUE(view->needsDisplay());

    // The palette turns light: the view heard it and matches its window again, with no look of its own.
    own.setMode(QVXPalette::Mode::light);
    EXPECT_EQ(ViewAppearance::own(*view), std::nullopt);
    EXPECT_EQ(ViewAppearance::effective(*inner), Appearance::Kind::light);
    EXPECT_GT(inner->palette().color(QPalette::Window).lightnessF(), 0.5);

    // In a window that is dark itself, a dark palette needs no look of its own.
    ViewAppearance::set(window, Appearance::Kind::dark);
    own.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(ViewAppearance::own(*view), std::nullopt);
    EXPECT_EQ(ViewAppearance::effective(*view), Appearance::Kind::dark);
}

TEST_F(PaletteUserTest, ObserversHearOnlyThePaletteTheyUseNow)
{
    QVXPalette first(std::nullopt, std::nullopt);
    QVXPalette second(std::nullopt, std::nullopt);
    Window window(Window::Style::Document);
    auto *view = new PaletteView(&window);
    view->setOwnPalette(&first);
    observePalette(*view);
    view->setOwnPalette(&second);
    observePalette(*view);

    first.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(ViewAppearance::own(*view), std::nullopt);
    second.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(ViewAppearance::own(*view), Appearance::Kind::dark);

    auto layer = std::make_shared<platform::animation::Layer>();
    observePalette(layer, first);
    layer->displayIfNeeded();
    second.setMode(QVXPalette::Mode::light);
    EXPECT_FALSE(layer->needsDisplay());
    first.setMode(QVXPalette::Mode::light);
    EXPECT_TRUE(layer->needsDisplay());
    // A layer that is gone is not drawn again.
    layer.reset();
    first.setMode(QVXPalette::Mode::dark);
}

}  // namespace
