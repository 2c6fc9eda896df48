#include "ViewEvents.h"

#include "Tessarine/foundation/QVXPalette.h"
#include "Tessarine/foundation/WindowMove.h"
#include "Tessarine/views/VXFramelessWindow.h"
#include "Tessarine/views/VXWindowDraggingView.h"

#include "platform/appkit/Appearance.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QTest>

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

TEST_F(FramelessWindowTest, NoTitleBarAndTheDraggingViewsStillMoveIt)
{
    QList<QWidget *> moved;
    Tessarine::WindowMove::setHandler([&](QWidget *window) { return moved.append(window), true; });
    VXFramelessWindow window;
    window.resize(300, 200);
    auto *strip = new Tessarine::VXWindowDraggingView(&window);
    strip->setGeometry(0, 0, 300, 40);
    window.show();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint)) << "the desktop draws no title bar";

    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(150, 20));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(150, 20));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0], &window);
    Tessarine::WindowMove::setHandler({});

    using Edges = Qt::Edges;
    EXPECT_EQ(window.resizeEdgesAt({2, 100}), Edges(Qt::LeftEdge));
    EXPECT_EQ(window.resizeEdgesAt({298, 198}), Edges(Qt::RightEdge | Qt::BottomEdge));
    EXPECT_EQ(window.resizeEdgesAt({150, 100}), Edges());
}

}  // namespace
