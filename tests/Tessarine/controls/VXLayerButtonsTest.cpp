/*
 * Checks two buttons that draw through layers, by setting properties or sending mouse events and
 * then reading the layers back: the container for fill and scale, the text and image layers for
 * the content colour. Plain property checks work on buttons that are not shown, while mouse,
 * animation and drawing checks first wait for an exposed window. Where drawn pixels are compared,
 * running animations are removed and events processed before the parent window is captured. The
 * repeat tests install a manual clock before they make a button, so held presses advance only when
 * the test moves the time.
 */
#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXResizableButton.h"
#include "Tessarine/controls/VXSimpleResizableButton.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TextLayer.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"
#include "support/DrawnPixels.h"
#include "support/PaletteModeSetting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

using namespace Tessarine;

namespace {

// The m11 entry is the horizontal scale, 1.0 for a button at rest. It gives the target value at
// once, even while the animation towards it is still attached to the layer.
double scaleOf(const VXLayerButton &button)
{
    return button.containerLayer().transform().m11;
}

// A shown top-level button, so that real mouse events reach it.
template <typename Button> std::unique_ptr<Button> shownButton(const QString &title = QStringLiteral("Go"))
{
    // The size of 120 by 40 matters to the callers: they press at (60, 20), the centre, and use
    // (300, 200) as a point well outside.
    auto button = std::make_unique<Button>();
    button->setTitle(title);
    button->resize(120, 40);
    button->show();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    return button;
}

// Opaque black throughout, so a tinted copy shows the content colour at its centre and a
// multiplied one stays black.
QImage squareImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

}  // namespace

// Each row builds a fresh button and checks the container's fill and the title colour together.
// The rows fix the precedence: disabled wins over the button's own background, and the own
// background wins over the accent. Without a border there is no fill, and the accent colour moves
// to the title instead.
TEST(VXResizableButtonTest, ColoursFollowStateAndBorder)
{
    struct Case {
        const char *what;
        bool bordered, enabled, secondary;
        QColor background;
        const char *fill;     // palette name, or null for no fill / the colour set
        const char *content;
    };
    const std::vector<Case> cases = {
        {"bordered", true, true, false, {}, "controlAccent", "control"},
        {"secondary accent", true, true, true, {}, "secondaryUIAccent", "control"},
        {"own fill", true, true, false, Qt::green, nullptr, "control"},
        {"disabled ignores own fill", true, false, false, Qt::green, "disabledControlUI", "disabledControlText"},
        {"plain", false, true, false, {}, nullptr, "controlAccent"},
        {"plain disabled", false, false, false, {}, nullptr, "disabledControlUI"},
    };
    // A null fill name has two meanings, told apart by the border. For "own fill" the button is
    // bordered, so the fill must be the green that was set; for the two plain rows it must be
    // invalid or fully transparent.
    for (const Case &test : cases) {
        VXResizableButton button;
        button.setBordered(test.bordered);
        button.setEnabled(test.enabled);
        button.setUseSecondaryAccent(test.secondary);
        button.setBackgroundColor(test.background);
        const QColor fill = button.containerLayer().backgroundColor();
        if (test.fill)
            EXPECT_EQ(fill, named(QString::fromLatin1(test.fill))) << test.what;
        else if (test.bordered)
            EXPECT_EQ(fill, test.background) << test.what;
        else
            EXPECT_FALSE(fill.isValid() && fill.alpha() > 0) << test.what;
        // The disabled title depends on the border too: disabledControlText on the disabled fill,
        // but disabledControlUI where there is no fill behind it.
        EXPECT_EQ(button.textLayer().foregroundColor(), named(QString::fromLatin1(test.content))) << test.what;
    }
}

// No event processing stands between a setter and its check, so the image must be tinted again
// inside the setter. An invalid colour takes the own colour away and brings back the palette's
// "control", the content colour of a bordered, enabled button.
TEST(VXResizableButtonTest, OwnColourTintsTitleAndImageAtOnce)
{
    VXResizableButton button;
    button.setImage(squareImage(10));
    button.setColor(Qt::white);
    EXPECT_EQ(button.textLayer().foregroundColor(), QColor(Qt::white));
    EXPECT_EQ(button.imageLayer().contents().pixelColor(5, 5), QColor(Qt::white));
    button.setColor({});
    EXPECT_EQ(button.imageLayer().contents().pixelColor(5, 5), named(QStringLiteral("control")));
    // An empty image has to clear the layer's contents as well, or the old tinted picture would
    // stay on the button.
    button.setImage({});
    EXPECT_TRUE(button.imageLayer().contents().isNull());
}

// The default inset adds 6 on each side, so an empty bordered button is 12 by 12 and one with a 20
// point image is 12 + 20 = 32 square. With both image and title the widths add up with a gutter of
// 6, while the height takes the taller of the two.
TEST(VXResizableButtonTest, IntrinsicSizeCountsInsetOnlyWhileBordered)
{
    VXResizableButton button;
    const QSizeF title = QFontMetricsF(button.font()).size(Qt::TextSingleLine, QStringLiteral("Go"));
    struct Case {
        const char *what;
        bool bordered, image;
        QString title;
        QSizeF size;
    };
    const std::vector<Case> cases = {
        {"empty bordered", true, false, {}, {12, 12}},
        {"empty plain", false, false, {}, {0, 0}},
        {"image only", true, true, {}, {32, 32}},
        {"title only", false, false, QStringLiteral("Go"), title},
        {"both, with gutter", true, true, QStringLiteral("Go"),
         {12 + 20 + title.width() + 6, 12 + std::max(20.0, title.height())}},
    };
    // One button goes through all the rows, so each row sets all three properties and nothing is
    // left over from the row before.
    for (const Case &test : cases) {
        button.setBordered(test.bordered);
        button.setImage(test.image ? squareImage(20) : QImage());
        button.setTitle(test.title);
        EXPECT_NEAR(button.intrinsicContentSize().width(), test.size.width(), 1e-6) << test.what;
        EXPECT_NEAR(button.intrinsicContentSize().height(), test.size.height(), 1e-6) << test.what;
    }
    // An inset set while the button has no border reads back as zero but is kept, and shows again
    // once the border returns.
    button.setBordered(false);
    button.setInset({1, 2, 3, 4});
    EXPECT_EQ(button.inset(), QMarginsF());
    button.setBordered(true);
    EXPECT_EQ(button.inset(), QMarginsF(1, 2, 3, 4));
}

// With no composition set, the image only lends its shape and is filled with the content colour.
// With one set, the colour is combined with the image's own pixels: multiplying white by black
// gives 1 × 0 = 0, which is black.
TEST(VXResizableButtonTest, CompositionLaysTheContentColourOverTheImage)
{
    VXResizableButton button;
    button.setColor(Qt::white);
    button.setImage(squareImage(10));
    EXPECT_EQ(button.colorCompositionRaw(), 2u) << "source-over while there is none";
    EXPECT_FALSE(button.colorComposition().has_value());
    EXPECT_EQ(button.imageLayer().contents().pixelColor(5, 5), QColor(Qt::white)) << "the shape filled";
    button.setColorCompositionRaw(uint(CompositingOperation::multiply));
    EXPECT_EQ(button.imageLayer().contents().pixelColor(5, 5), QColor(Qt::black)) << "white times black";
    // The raw value is 2 both before anything is set and after 2 is set, so only the optional
    // tells an explicit source-over from none at all.
    button.setColorCompositionRaw(2);
    ASSERT_TRUE(button.colorComposition().has_value());
    EXPECT_EQ(*button.colorComposition(), CompositingOperation::sourceOver);
}

// The border is off so that the inset drops out and the intrinsic width is the text width alone.
// The font is three times as large to make the difference from the plain title plain to see.
TEST(VXResizableButtonTest, AttributedTitleSizesTheContentByItsFont)
{
    VXResizableButton button;
    button.setBordered(false);
    button.setTitle(QStringLiteral("Go"));
    const double plain = button.intrinsicContentSize().width();
    QFont large = button.font();
    large.setPointSizeF(large.pointSizeF() * 3);
    button.setAttributedTitle({QStringLiteral("Go"), large, QColor(Qt::red)});
    EXPECT_NEAR(button.intrinsicContentSize().width(), QFontMetricsF(large).size(Qt::TextSingleLine, QStringLiteral("Go")).width(), 1e-6);
    EXPECT_GT(button.intrinsicContentSize().width(), plain);
    EXPECT_EQ(button.textLayer().string(), QStringLiteral("Go"));
    // The red of the attributed title is ignored: the colour still comes from the button's state,
    // here the accent of a button without a border.
    EXPECT_EQ(button.textLayer().foregroundColor(), named(QStringLiteral("controlAccent"))) << "only the font counts";
    EXPECT_EQ(button.attributedTitle().font, large);
}

// The button spans x from 50 to 150 and grows about its centre at x = 100. The probe at x = 47
// lies 53 points from the centre, so it is covered once the half width of 50 has grown by more
// than 6 percent. Qt clips a child's own painting to its rectangle, which is why the picture is
// taken of the window.
TEST(VXResizableButtonTest, HoveredContainerIsShownBeyondTheBounds)
{
    platform::appkit::View window;
    window.resize(200, 100);
    auto *button = new VXResizableButton(&window);
    button->setGeometry(50, 30, 100, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint beside(47, 50);  // 3 points left of the button, inside the grown capsule
    // Animations are removed first so that the picture shows the final scale and not a step on the
    // way to it. The probe is multiplied by the pixel ratio because the captured image is in
    // device pixels.
    const auto shown = [&] {
        button->containerLayer().removeAllAnimations();
        QApplication::processEvents();
        const QImage picture = window.grab().toImage();
        return picture.pixelColor(beside * picture.devicePixelRatio());
    };
    const QColor fill = named(QStringLiteral("controlAccent"));
    EXPECT_NE(shown(), fill);
    button->setSimulateHovered(true);
    const QColor grown = shown();
    // Three steps of tolerance per channel leave room for rounding when the scaled layer is drawn.
    EXPECT_NEAR(grown.red(), fill.red(), 3);
    EXPECT_NEAR(grown.green(), fill.green(), 3);
    EXPECT_NEAR(grown.blue(), fill.blue(), 3);
    button->setSimulateHovered(false);
    EXPECT_NE(shown(), fill);
}

// When the program's palette turns dark and light again, as its "PaletteMode" setting makes it,
// a shown button draws its fill and its tinted image in the new palette's colours at once.
TEST(VXResizableButtonTest, AShownButtonFollowsTheProgramsPalette)
{
    platform::appkit::View window;
    window.resize(200, 80);
    auto *button = new VXResizableButton(&window);
    button->setGeometry(20, 20, 160, 40);
    button->setImage(squareImage(16));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The button covers x from 20 to 180 and y from 20 to 60, so its centre is (100, 40). The 16
    // point image therefore takes x from 92 to 108, and x = 60 is clear of it.
    const QPoint onFill(60, 40);     // inside the capsule, left of the image
    const QPoint onImage(100, 40);   // the middle of the image, centred in the button
    PaletteModeSetting setting;
    QList<QColor> fills;
    // Light comes twice so that the way back from dark is tested as well as the way there.
    for (const QVXPalette::Mode mode : {QVXPalette::Mode::light, QVXPalette::Mode::dark, QVXPalette::Mode::light}) {
        setting.set(mode);
        SCOPED_TRACE(mode == QVXPalette::Mode::dark ? "dark" : "light");
        ASSERT_EQ(QVXPalette::shared().isDarkMode(), mode == QVXPalette::Mode::dark);
        button->containerLayer().removeAllAnimations();
        QApplication::processEvents();  // the layers reach the window at the next pass
        const QImage drawn = drawnImage(&window);
        EXPECT_TRUE(showsColour(drawn, onFill, named(QStringLiteral("controlAccent"))));
        EXPECT_TRUE(showsColour(drawn, onImage, named(QStringLiteral("control"))));
        fills.append(named(QStringLiteral("controlAccent")));
    }
    // The last mode is light, so fills[1], the accent noted in the dark pass, must not match. If
    // it did, the two accents would be too alike for the checks in the loop to prove a change.
    EXPECT_FALSE(showsColour(drawnImage(&window), onFill, fills[1])) << "the dark accent is told from the light one";
}

// Hovering sets the final scale at once and attaches a "transform" animation of 0.25 seconds that
// leads to it. Colour setters must attach no animation to the container or the title.
TEST(VXResizableButtonTest, ScaleAnimatesWhileColoursDoNot)
{
    auto shown = shownButton<VXResizableButton>();
    VXResizableButton &button = *shown;
    button.grab();  // layers animate once they have been on screen
    button.containerLayer().removeAllAnimations();
    button.setSimulateHovered(true);
    EXPECT_DOUBLE_EQ(scaleOf(button), VXLayerButton::hoveredScale);
    const auto animation = button.containerLayer().animation(QStringLiteral("transform"));
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->effectiveDuration(), 0.25);

    // The hover animation is cleared here, or it would be taken for one started by the colour
    // setters.
    button.containerLayer().removeAllAnimations();
    button.setColor(Qt::red);
    button.setBackgroundColor(Qt::blue);
    EXPECT_FALSE(button.containerLayer().hasAnimations());
    EXPECT_FALSE(button.textLayer().hasAnimations());

    // The simulated hover is still on while the button is disabled, so a scale of 1.0 shows that
    // the disabled state overrides it.
    button.setEnabled(false);
    EXPECT_DOUBLE_EQ(scaleOf(button), 1.0) << "disabled buttons neither grow nor shrink";
    button.setEnabled(true);
    button.setSimulateHovered(false);
    EXPECT_DOUBLE_EQ(scaleOf(button), 1.0);
}

// A press is held until its release wherever the pointer goes: moving to (300, 200) changes
// neither the scale nor the outcome, and the release there counts as one click.
TEST(VXResizableButtonTest, PressShrinksAndADraggedOutReleaseStillClicks)
{
    auto button = shownButton<VXResizableButton>();
    int clicks = 0;
    QObject::connect(button.get(), &platform::controls::Button::clicked, [&] { ++clicks; });
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale);
    QTest::mouseMove(button.get(), QPoint(300, 200));
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale) << "dragging is swallowed";
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());
}

// Real pointer movement is used here instead of the simulated hover, so the window is made active
// first. After the release the pointer is still over the button, so the scale goes back to the
// hovered value and not to 1.0.
TEST(VXResizableButtonTest, PointerOverTheButtonGrowsIt)
{
    auto button = shownButton<VXResizableButton>();
    button->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(button.get()));
    QTest::mouseMove(button.get(), QPoint(60, 20));
    EXPECT_TRUE(button->isHovered());
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::hoveredScale);
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale) << "pressed wins over hovered";
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::hoveredScale);
}

// Disabling in the middle of a press leaves isDown() true and only suspends the scale. Enabling
// again brings the pressed scale back without a new mouse event.
TEST(VXResizableButtonTest, DisabledButtonKeepsItsSizeButRemembersThePress)
{
    auto button = shownButton<VXResizableButton>();
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    button->setEnabled(false);
    EXPECT_TRUE(button->isDown());
    EXPECT_DOUBLE_EQ(scaleOf(*button), 1.0);
    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale) << "the press shows at once";
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
}

// The fill's exact colour is left open: the test asks only that there is one with a border and
// none without. Disabling must leave the scale at 1.0.
TEST(VXSimpleResizableButtonTest, SystemColours)
{
    VXSimpleResizableButton button;
    EXPECT_TRUE(button.containerLayer().backgroundColor().isValid());
    button.setBordered(false);
    const QColor fill = button.containerLayer().backgroundColor();
    EXPECT_FALSE(fill.isValid() && fill.alpha() > 0);
    button.setEnabled(false);
    EXPECT_DOUBLE_EQ(scaleOf(button), 1.0);
}

// Replaces the current clock for the length of each test, so that repeats come due by calls to
// advance() and not by real waiting.
class VXSimpleResizableButtonRepeatTest : public ::testing::Test {
protected:
    void SetUp() override { platform::foundation::Clock::setCurrent(&m_clock); }
    // The clock is a member of the fixture, so it is taken out of use here, before it is
    // destroyed.
    void TearDown() override { platform::foundation::Clock::setCurrent(nullptr); }
    // Moves the time first and then lets Qt deliver waiting events, so that the effects of the
    // step are in place for the next check.
    void advance(double seconds)
    {
        m_clock.advance(seconds);
        QApplication::processEvents();
    }

private:
    platform::foundation::ManualClock m_clock;
};

// With a beat of 0.5 seconds the press itself clicks once, and the steps to 0.5 and 1.0 seconds
// add one click each. The further 0.2 seconds reach no beat, so the count is 3. The release adds
// nothing, and a whole second afterwards shows that the repeat has ended.
TEST_F(VXSimpleResizableButtonRepeatTest, HeldPressClicksOnTheBeatAndNotAtRelease)
{
    auto button = shownButton<VXSimpleResizableButton>();
    button->setRepeating(0.5);
    int clicks = 0;
    QObject::connect(button.get(), &platform::controls::Button::clicked, [&] { ++clicks; });
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicks, 1);
    advance(0.5);
    EXPECT_EQ(button->mouseState(), DownState::repeating);
    advance(0.5);
    advance(0.2);
    EXPECT_EQ(clicks, 3);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicks, 3);
    advance(1);
    EXPECT_EQ(clicks, 3);
}

// The counterpart of the repeating case: with no interval set, the press only shrinks the button
// and the click waits for the release.
TEST_F(VXSimpleResizableButtonRepeatTest, WithoutRepeatOnlyTheReleaseClicks)
{
    auto button = shownButton<VXSimpleResizableButton>();
    int clicks = 0;
    QObject::connect(button.get(), &platform::controls::Button::clicked, [&] { ++clicks; });
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicks, 0);
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_EQ(clicks, 1);
}

TEST_F(VXSimpleResizableButtonRepeatTest, LostReleaseIsLoggedAndStopsTheRepeat)
{
    auto button = shownButton<VXSimpleResizableButton>();
    auto elsewhere = shownButton<VXSimpleResizableButton>(QStringLiteral("Other"));
    button->setRepeating(0.5);
    int clicks = 0;
    QObject::connect(button.get(), &platform::controls::Button::clicked, [&] { ++clicks; });
    // Set up before the press so that the capture covers everything logged from then on.
    platform::foundation::LogCapture log;
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseRelease(elsewhere.get(), Qt::LeftButton, {}, QPoint(10, 10));
    advance(0.5);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Mouse up ignored")));
    EXPECT_EQ(clicks, 1);
    advance(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(scaleOf(*button), VXLayerButton::pressedScale) << "pressed until the next press and release";
}
