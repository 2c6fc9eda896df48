// The palette-coloured controls that take the keyboard focus, each page with the focus (and so
// the ring) on one of them: the colour button, the pop-up, the help button, the check box, the
// radio button and the stepper.
#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorCheckbox.h"
#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorRadioButton.h"
#include "Tessarine/controls/VXColorStepper.h"

#include "platform/appkit/View.h"

#include <QTimer>

using namespace Tessarine;

namespace {

QWidget *controlsWithFocusOn(int focused)
{
    auto *page = new platform::appkit::View;
    page->resize(560, 60);
    page->setAutoFillBackground(true);
    auto *button = new VXColorButton(page);
    button->setGeometry(12, 16, 100, 26);
    button->setTitle(QStringLiteral("Save"));
    auto *popUp = new VXColorPopUpButton(page);
    popUp->setGeometry(124, 16, 130, 26);
    popUp->addItemsWithTitles({QStringLiteral("Medium"), QStringLiteral("Large")});
    auto *help = new VXColorHelpButton(page);
    help->setGeometry(266, 16, 26, 26);
    auto *box = new VXColorCheckbox(page);
    box->setGeometry(306, 19, 90, 20);
    box->setTitle(QStringLiteral("Shadow"));
    box->setState(platform::controls::Button::State::On);
    auto *radio = new VXColorRadioButton(page);
    radio->setGeometry(406, 19, 90, 20);
    radio->setTitle(QStringLiteral("Frame"));
    auto *stepper = new VXColorStepper(page);
    stepper->setGeometry(510, 18, 13, 22);
    QWidget *const controls[] = {button, popUp, help, box, radio, stepper};
    QWidget *target = controls[focused];
    // Once the page is shown, as the Tab key would.
    QTimer::singleShot(0, target, [target] {
        target->window()->activateWindow();
        target->setFocus(Qt::TabFocusReason);
    });
    return page;
}

}  // namespace

QWidget *focusRingButton() { return controlsWithFocusOn(0); }
QWidget *focusRingPopUp() { return controlsWithFocusOn(1); }
QWidget *focusRingHelp() { return controlsWithFocusOn(2); }
QWidget *focusRingCheckBox() { return controlsWithFocusOn(3); }
QWidget *focusRingRadio() { return controlsWithFocusOn(4); }
QWidget *focusRingStepper() { return controlsWithFocusOn(5); }
