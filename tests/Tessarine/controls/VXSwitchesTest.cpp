/*
 * Checks two switches: one with two labelled halves and a knob covering the half that does not
 * apply, the other a button drawn as a track with a sliding knob. The first keeps a stored state
 * and, while its shortcut key is held, shows and reports the opposite one without changing what is
 * stored. The second wraps its title and slides its knob over time, so its tests run on a manual
 * clock that moves only through advance(). Geometry is checked against numbers worked out from the
 * view's size.
 */
#include "Tessarine/controls/VXMacSwitch.h"
#include "Tessarine/controls/VXSwitchButton.h"

#include "Tessarine/views/ManualClockFixture.h"

#include "platform/animation/Layer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using Tessarine::VXMacSwitch;
using Tessarine::VXSwitchButton;

TEST(VXSwitchButtonTest, ASingleClickTogglesAndOtherClicksDoNot)
{
    VXSwitchButton button;
    button.resize(80, 24);
    QSignalSpy heard(&button, &VXSwitchButton::isOnChanged);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    EXPECT_TRUE(button.isOn());
    QTest::mouseDClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    EXPECT_TRUE(button.isOn()) << "the press of a double click is no single click";
    button.setSwitchEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    EXPECT_TRUE(button.isOn());
    // One signal for the whole test: neither the double click nor the click on the disabled button
    // may add another.
    EXPECT_EQ(heard.count(), 1);
}

TEST(VXSwitchButtonTest, HoldingTheShortcutShowsAndReportsTheOtherState)
{
    for (bool storedOn : {false, true}) {
        VXSwitchButton button;
        button.resize(80, 24);
        button.show();
        // The state is set before the spy exists, so the two signals counted below are those of
        // the key press and the key release.
        if (storedOn)
            button.toggleSwitch();
        button.setShortCut(QStringLiteral("⌥"));
        ASSERT_TRUE(button.hasKeyMonitor());
        QSignalSpy heard(&button, &VXSwitchButton::isOnChanged);
        QTest::keyPress(&button, Qt::Key_Alt, Qt::AltModifier);
        EXPECT_EQ(button.isOn(), !storedOn);
        // The knob covers the label that does not apply. If the stored state is on, holding the
        // key reports off and puts the knob over the on half.
        EXPECT_EQ(button.knobFrame(), storedOn ? button.onHalf() : button.offHalf());
        QTest::keyRelease(&button, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_EQ(button.isOn(), storedOn);
        EXPECT_EQ(button.storedState(), storedOn);
        EXPECT_EQ(heard.count(), 2);
    }
}

TEST(VXSwitchButtonTest, InactiveOrUnknownShortcutsInstallNoMonitor)
{
    VXSwitchButton button;
    button.resize(80, 24);
    button.show();
    button.setShortCut(QStringLiteral("ctrl"));
    QTest::keyPress(&button, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(button.isShortcutHeld());
    // Deactivating while the key is down has to clear the held state itself, because the monitor
    // is gone by the time the key is released.
    button.setActive(false);
    EXPECT_FALSE(button.hasKeyMonitor());
    EXPECT_FALSE(button.isShortcutHeld());
    QTest::keyRelease(&button, Qt::Key_Control, Qt::NoModifier);

    VXSwitchButton other;
    other.setShortCut(QStringLiteral("shift"));
    EXPECT_FALSE(other.hasKeyMonitor());
}

TEST(VXSwitchButtonTest, HalvesAndNaturalSizeFollowTheOrientation)
{
    VXSwitchButton button;
    button.resize(82, 22);
    // A margin of 1 on each side leaves 80 x 20 of the 82 x 22 view, split into halves 40 wide.
    // Stacked vertically they are 10 high instead, and the natural height doubles from 18 to 36.
    EXPECT_EQ(button.offHalf(), QRectF(1, 1, 40, 20));
    EXPECT_EQ(button.onHalf(), QRectF(41, 1, 40, 20));
    EXPECT_EQ(button.knobFrame(), button.onHalf()) << "off: the knob covers the on label";
    EXPECT_EQ(button.intrinsicContentSize().height(), 18);
    button.setHorizontal(false);
    EXPECT_EQ(button.onHalf(), QRectF(1, 1, 80, 10)) << "the on label is the upper one";
    EXPECT_EQ(button.offHalf(), QRectF(1, 11, 80, 10));
    EXPECT_EQ(button.intrinsicContentSize().height(), 36);
}

TEST(VXSwitchButtonTest, AResizeReplacesAndRedrawsTheKnob)
{
    VXSwitchButton button;
    button.resize(82, 22);
    button.show();
    // Draws the knob once at its old size, so a picture kept by mistake would show up after the
    // resize.
    button.grab();
    button.toggleSwitch();
    button.resize(162, 42);
    EXPECT_EQ(button.switchLayer().frame(), button.offHalf());
    // The inner area is now 160 x 40, so a half is 80 x 40. The size is compared in device
    // independent points, which makes the check hold on screens of any scale.
    EXPECT_EQ(button.switchLayer().contents().deviceIndependentSize(), QSizeF(80, 40));
}

class VXMacSwitchTest : public ManualClockFixture {};

TEST_F(VXMacSwitchTest, WrapsOnlyAboveFortyPointsAndUnwrapsTwoSecondsAfterRoomReturns)
{
    VXMacSwitch button;
    button.setTitle(QStringLiteral("A rather long title for a small switch"));
    button.resize(40, 16);
    button.show();
    EXPECT_FALSE(button.usesCurrentWidth());
    // Exactly 40 points did not wrap, but 60 does, so the limit itself still belongs to the
    // unwrapped side.
    button.resize(60, 16);
    EXPECT_TRUE(button.usesCurrentWidth());
    const QSizeF wrapped = button.intrinsicContentSize();
    EXPECT_GT(wrapped.height(), 16);
    button.resize(60, 200);
    // The wait is checked from both sides: wrapped after 1.9 seconds, unwrapped after 2.1.
    advance(1.9);
    EXPECT_TRUE(button.usesCurrentWidth());
    advance(0.2);
    EXPECT_FALSE(button.usesCurrentWidth());
}

TEST_F(VXMacSwitchTest, TheKnobSlidesOverAThirdOfASecondWhenTheStateChanges)
{
    VXMacSwitch button;
    button.setButtonType(platform::controls::Button::ButtonType::Switch);
    button.setTitle(QStringLiteral("Sync"));
    button.resize(120, 20);
    button.show();
    button.grab();
    const QRectF off = button.knobFrame();
    EXPECT_EQ(off, QRectF(1, 3, 14, 14));
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_EQ(button.state(), platform::controls::Button::State::On);
    button.grab();
    const QRectF on = button.knobFrame();
    // The track is 30 wide and the 14 point knob keeps 1 point from its ends, so it travels from x
    // 1 to 30 - 14 - 1 = 15. knobFrame() gives the end position at once; only the presentation
    // layer shows the slide.
    EXPECT_EQ(on, QRectF(15, 3, 14, 14));
    advance(0.15);
    const double halfWay = button.knobLayer().presentationLayer()->frame().x();
    EXPECT_GT(halfWay, off.x());
    EXPECT_LT(halfWay, on.x());
    // Together with the first step this makes 0.35 seconds, just past the third of a second that
    // the slide takes.
    advance(0.2);
    EXPECT_EQ(button.knobLayer().presentationLayer()->frame(), on);
    button.grab();
    advance(0.1);
    EXPECT_EQ(button.knobLayer().presentationLayer()->frame(), on) << "a redraw without a change moves nothing";
}

TEST_F(VXMacSwitchTest, TrackAtTheRightForAnImageOnTheRightAndNoClickOutside)
{
    VXMacSwitch button;
    button.setImagePosition(platform::controls::Button::ImagePosition::Right);
    button.resize(100, 20);
    // The track is 30 x 16, set against the right edge at 100 - 30 = 70 and centred vertically at
    // (20 - 16) / 2 = 2.
    EXPECT_EQ(button.trackRect(), QRectF(70, 2, 30, 16));
    button.setButtonType(platform::controls::Button::ButtonType::Switch);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    // Released at x 150, outside the 100 point wide button, so the press is dropped without a
    // change of state.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    EXPECT_EQ(button.state(), platform::controls::Button::State::Off);
}

namespace {

// Whether some pixel of the picture is close to the colour.
bool showsColour(const QImage &picture, const QColor &colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A half transparent pixel can keep its colour channels, so the alpha limit is what
            // makes a faded symbol count as absent. Each channel may differ by less than 12, which
            // allows for smoothed edges.
            if (pixel.alpha() > 200 && std::abs(pixel.red() - colour.red()) < 12
                && std::abs(pixel.green() - colour.green()) < 12 && std::abs(pixel.blue() - colour.blue()) < 12)
                return true;
        }
    }
    return false;
}

}  // namespace

TEST(VXSwitchButtonTest, TheShortcutSymbolFadesWhenTheSwitchIsInactive)
{
    VXSwitchButton button;
    button.resize(100, 30);
    button.show();
    button.setShortCut(QStringLiteral("⌥"));
    EXPECT_TRUE(showsColour(button.switchLayer().contents(), button.primaryColor()));
    button.setActive(false);
    EXPECT_FALSE(showsColour(button.switchLayer().contents(), button.primaryColor()));
}

TEST_F(VXMacSwitchTest, TheTrackTakesTheAccentWhenOnAndAGreyVeilWhenOff)
{
    VXMacSwitch button;
    button.setButtonType(platform::controls::Button::ButtonType::Switch);
    button.resize(100, 20);
    button.show();
    button.setBackgroundColor(QColor(200, 30, 30));
    button.setState(platform::controls::Button::State::On);
    const QPoint trackLeft(5, 10);  // left of the knob when on
    EXPECT_EQ(button.grab().toImage().pixelColor(trackLeft), QColor(200, 30, 30));
    button.setState(platform::controls::Button::State::Off);
    const QPoint trackRight(24, 10);  // right of the knob when off
    // Only the absence of the accent is checked; the exact shade of the veil is left open.
    EXPECT_NE(button.grab().toImage().pixelColor(trackRight), QColor(200, 30, 30));
}
