#include "ViewEvents.h"

#include "Tessarine/foundation/QVXPalette.h"
#include "Tessarine/views/VXFramelessWindow.h"
#include "Tessarine/foundation/WindowMove.h"

#include "platform/appkit/Appearance.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

using Tessarine::QVXPalette;
using Tessarine::VXFramelessWindow;
using Kind = platform::appkit::Appearance::Kind;

namespace {

QColor tinted(const QVXPalette &palette)
{
    return platform::imaging::toQColor(palette.color(QStringLiteral("tintedWindowBackground")));
}

QColor systemBackground(Kind kind)
{
    return platform::imaging::toQColor(
        platform::appkit::SystemColors::named(QStringLiteral("windowBackgroundColor"), kind));
}

class FramelessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        light.setMode(QVXPalette::Mode::light);
        dark.setMode(QVXPalette::Mode::dark);
    }
    QVXPalette light{std::nullopt, std::nullopt};
    QVXPalette dark{std::nullopt, std::nullopt};
};

TEST_F(FramelessWindowTest, ATintedWindowTakesTheTintOnlyUnderALightPalette)
{
    VXFramelessWindow window;
    window.setPalette(&light);
    window.setTinted(true);
    EXPECT_EQ(window.backgroundColor(), tinted(light));
    EXPECT_EQ(window.QWidget::palette().color(QPalette::Window), tinted(light));

    window.setPalette(&dark);
    EXPECT_EQ(platform::appkit::ViewAppearance::effective(window), Kind::dark);
    EXPECT_EQ(window.backgroundColor(), systemBackground(Kind::dark)) << "no tint under a dark palette";
    window.backgroundColorNeedsUpdate();
    EXPECT_EQ(platform::appkit::ViewAppearance::effective(window), Kind::dark) << "the look holds at the next update";

    window.setPalette(&light);
    window.setTinted(false);
    EXPECT_EQ(window.backgroundColor(), systemBackground(platform::appkit::ViewAppearance::effective(window)));
}

TEST_F(FramelessWindowTest, OnlyTheUsedPalettesChangesReachTheWindow)
{
    VXFramelessWindow window;
    window.setPalette(&light);
    window.setTinted(true);
    dark.setMode(QVXPalette::Mode::dark);  // another palette posts its change
    EXPECT_EQ(window.backgroundColor(), tinted(light));

    light.setMode(QVXPalette::Mode::dark);  // the used one turns dark
    EXPECT_EQ(window.backgroundColor(), systemBackground(Kind::dark));
}

TEST_F(FramelessWindowTest, APressOnTheBackgroundMovesTheWindow)
{
    int moves = 0;
    Tessarine::WindowMove::setHandler([&](QWidget *) { return ++moves, true; });
    VXFramelessWindow window;
    window.resize(200, 100);
    window.show();
    ViewEvents::press(&window, QPointF(50, 50));
    ViewEvents::release(&window, QPointF(50, 50));
    Tessarine::WindowMove::setHandler({});
    EXPECT_EQ(moves, 1);
}

}  // namespace
