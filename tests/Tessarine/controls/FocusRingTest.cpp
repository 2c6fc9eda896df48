#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorCheckbox.h"
#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorRadioButton.h"
#include "Tessarine/controls/VXColorStepper.h"
#include "Tessarine/foundation/QVXPalette.h"

#include "support/DrawnPixels.h"

#include <QApplication>
#include <QTest>

using namespace Tessarine;

namespace {

// A control, and a point of the window just outside its focus shape, where the ring lies.
struct RingCase {
    const char *name;
    QPoint outside;  // in the control's coordinates
};

// The colour a layer of the colour at the opacity gives over the background.
class FocusRingTest : public ColorControlsFixture {
protected:
    // Tabs through the window, as the keyboard does, until the control has the focus.
    bool tabTo(QWidget *control)
    {
        for (int presses = 0; presses < 60 && QApplication::focusWidget() != control; ++presses) {
            QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : &root();
            QTest::keyClick(from, Qt::Key_Tab);
        }
        return QApplication::focusWidget() == control;
    }
    QColor windowPixel(QWidget *control, const QPoint &point)
    {
        const QPoint at = control->mapTo(&root(), point);
        return root().grab().toImage().pixelColor(at);
    }
};

}  // namespace

// Every palette-coloured control that takes the keyboard focus shows a ring around its shape in
// the palette's accent while it has the focus, and none without it, in a light and a dark palette.
TEST_F(FocusRingTest, EachControlDrawsItsRingWhileItHasTheKeyboardFocus)
{
    root().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root()));
    QVXPalette light{std::nullopt, std::nullopt};
    light.setMode(QVXPalette::Mode::light);
    QVXPalette dark{std::nullopt, std::nullopt};
    dark.setMode(QVXPalette::Mode::dark);
    // Above the button and the pop-up, left of the help button's image, the boxes and the stepper.
    const RingCase cases[] = {
        {"okButton", {60, -1}},   {"sizePopUp", {80, -1}}, {"helpButton", {-1, 19}},
        {"skipBox", {-1, 10}},    {"radio", {-1, 10}},     {"stepper", {6, -1}},
    };
    for (QVXPalette *palette : {&light, &dark}) {
        for (const RingCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (palette == &dark ? " dark" : " light"));
            auto *control = outlet<QWidget>(c.name);
            ASSERT_TRUE(control);
            for (auto *paletteUser : root().findChildren<QWidget *>()) {
                if (auto *button = qobject_cast<VXColorButton *>(paletteUser)) button->setPalette(palette);
                if (auto *popUp = qobject_cast<VXColorPopUpButton *>(paletteUser)) popUp->setPalette(palette);
                if (auto *help = qobject_cast<VXColorHelpButton *>(paletteUser)) help->setPalette(palette);
                if (auto *mark = qobject_cast<VXColorMarkButton *>(paletteUser)) mark->setPalette(palette);
                if (auto *stepper = qobject_cast<VXColorStepper *>(paletteUser)) stepper->setPalette(palette);
            }
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            const QColor without = windowPixel(control, c.outside);
            ASSERT_TRUE(tabTo(control));
            QColor ring = named(QStringLiteral("controlAccent"), *palette);
            ring.setAlphaF(0.6);
            const QColor with = windowPixel(control, c.outside);
            EXPECT_TRUE(nearRgb(with, composited(ring, without))) << with.name().toStdString() << " instead of "
                                                          << composited(ring, without).name().toStdString();
            // Tab on: the ring goes with the focus.
            QTest::keyClick(control, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), control);
            EXPECT_TRUE(nearRgb(windowPixel(control, c.outside), without));
        }
    }
}
