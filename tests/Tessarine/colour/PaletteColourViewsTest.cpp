#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXPaletteColorView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/imaging/QColorBridge.h"
#include "support/DrawnPixels.h"
#include "support/PaletteModeSetting.h"
#include "support/TestData.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

struct HoverRecorder : VXHoverColorViewDelegate {
    QList<bool> calls;
    void hoverView(VXHoverColorView *, bool isHovered) override { calls.append(isHovered); }
};

}  // namespace

TEST(PaletteColourViewsTest, CornerRadii)
{
    VXPaletteColorView view;
    view.resize(40, 20);
    EXPECT_DOUBLE_EQ(view.effectiveRadius(), 0);
    view.setCornerRadius(VXPaletteColorView::automaticRadius);
    EXPECT_DOUBLE_EQ(view.effectiveRadius(), 10);

    VXColorCapsule capsule;
    capsule.resize(40, 20);
    EXPECT_EQ(capsule.outlineRect(), QRectF(0.5, 0.5, 39, 19));
    EXPECT_DOUBLE_EQ(capsule.outlineRadius(), 9.5);
}

TEST(PaletteColourViewsTest, HoveringTellsTheDelegateAndEndsOffTheWindow)
{
    VXHoverColorView view;
    view.resize(40, 20);
    HoverRecorder recorder;
    view.setDelegate(&recorder);
    view.setHovered(false);
    view.setHovered(false);
    EXPECT_EQ(recorder.calls, QList<bool>({false, false}));  // every assignment is told

    view.show();
    view.setHovered(true);
    view.hide();  // leaving the window ends the hover
    EXPECT_FALSE(view.hovered());
    EXPECT_EQ(recorder.calls.back(), false);
}

TEST(PaletteColourViewsTest, RebuiltTrackingFindsThePointerWithoutAnEvent)
{
    QWidget window;
    window.resize(100, 60);
    auto *view = new VXHoverColorView(&window);
    view->setGeometry(10, 10, 40, 20);
    window.show();
    HoverRecorder recorder;
    view->setDelegate(&recorder);
    QSignalSpy changes(view, &VXHoverColorView::hoveredChanged);

    QCursor::setPos(view->mapToGlobal(QPoint(20, 10)));
    if (view->mapFromGlobal(QCursor::pos()) != QPoint(20, 10))
        GTEST_SKIP() << "this platform does not move the pointer";
    view->updateTrackingAreas();
    EXPECT_TRUE(view->hovered());
    EXPECT_EQ(recorder.calls, QList<bool>{true});
    view->updateTrackingAreas();  // still inside: told nothing again
    EXPECT_EQ(recorder.calls.size(), 1);

    QCursor::setPos(view->mapToGlobal(QPoint(80, 10)));
    view->updateTrackingAreas();
    EXPECT_FALSE(view->hovered());
    EXPECT_EQ(changes.count(), 2);
}

// The three views placed by an interface file in a window painted magenta, a colour no palette
// holds, so that whatever a view leaves undrawn shows as magenta. Light and dark as the program's
// palette setting turns them: the square and the pill fill in their colour (the pill's corners left
// out), the hover view in its colour at rest and in its hover colour while the pointer is over it,
// the capsule in the shaded background inside its outline; a view without a colour name draws
// nothing.
TEST(PaletteColourViewsTest, EachViewDrawsItsColoursWhereItStandsLightAndDark)
{
    registerColourClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> window(
        loader.loadFile(testsupport::testDataPath(QStringLiteral("PaletteColourViews.ui"))));
    ASSERT_TRUE(window);
    const QColor magenta(255, 0, 255);
    QPalette background = window->palette();
    background.setColor(QPalette::Window, magenta);
    window->setPalette(background);
    window->setAutoFillBackground(true);
    window->show();
    // The hover view follows the pointer only in the active window, as a person's front window is.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto at = [&](const char *name, QPoint point) {
        auto *view = window->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_TRUE(view) << name;
        return view ? view->mapTo(window.get(), point) : QPoint(-1, -1);
    };
    const QPoint outside(5, 5);
    // The pointer moves as the window system moves it over this window; a move made by placing the
    // cursor would go to whichever shown window the offscreen screen finds first at that place.
    QWindow *const pointerWindow = window->windowHandle();

    PaletteModeSetting setting;
    for (const QVXPalette::Mode mode : {QVXPalette::Mode::light, QVXPalette::Mode::dark}) {
        SCOPED_TRACE(mode == QVXPalette::Mode::dark ? "dark" : "light");
        setting.set(mode);
        const QVXPalette &palette = QVXPalette::shared();
        const auto colour = [&](const char *name) { return platform::imaging::toQColor(palette.color(QString::fromLatin1(name))); };
        QTest::mouseMove(pointerWindow, outside);
        QImage drawn = drawnImage(window.get());
        EXPECT_TRUE(showsColour(drawn, outside, magenta)) << "the window around the views";

        EXPECT_TRUE(showsColour(drawn, at("square", {30, 15}), colour("controlAccent")));
        EXPECT_TRUE(showsColour(drawn, at("square", {0, 0}), colour("controlAccent"))) << "square corners";
        EXPECT_TRUE(showsColour(drawn, at("pill", {30, 15}), colour("secondaryUIAccent")));
        EXPECT_TRUE(showsColour(drawn, at("pill", {1, 1}), magenta)) << "the pill's rounded corner";
        EXPECT_TRUE(showsColour(drawn, at("hover", {30, 15}), colour("secondaryUIAccent"))) << "at rest";
        EXPECT_TRUE(showsColour(drawn, at("unnamed", {30, 15}), magenta)) << "a view without a colour name";

        const QColor shaded = composited(colour("shadedBackground"), magenta);
        EXPECT_TRUE(showsColour(drawn, at("capsule", {40, 15}), shaded)) << "inside the capsule";
        // The outline's top edge: half a pixel of the fill under the one-point stroke.
        const QColor halfShaded = composited(colour("shadedBackground"), magenta, 0.5);
        EXPECT_TRUE(showsColour(drawn, at("capsule", {40, 0}), composited(colour("controlUIStroke"), halfShaded)))
            << "the capsule's outline";

        QTest::mouseMove(pointerWindow, at("hover", {30, 15}));
        drawn = drawnImage(window.get());
        EXPECT_TRUE(showsColour(drawn, at("hover", {30, 15}), colour("controlAccent"))) << "with the pointer over it";
        QTest::mouseMove(pointerWindow, outside);
        EXPECT_TRUE(showsColour(drawnImage(window.get()), at("hover", {30, 15}), colour("secondaryUIAccent")))
            << "the pointer gone";
    }
}
