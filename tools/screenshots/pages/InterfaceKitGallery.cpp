// The application's own controls: a tool bar with buttons that cut it, a folder button in each
// state and switched on, a pop-up button, a drag handle, labels, a shaped box and the
// information panel shown over its button.
#include "library/controls/VXDragButton.h"
#include "library/controls/VXLabel.h"
#include "library/controls/VXPopupButton.h"
#include "library/controls/VXToolBarButton.h"
#include "library/controls/VXToolBarView.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/panels/VXInfoHoverButton.h"
#include "library/views/VXShapedBox.h"
#include "platform/appkit/Menu.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

// The buttons made here share one bar name and one button name; only title, place and parent
// differ. The text colour comes from the application palette, so the titles follow the light or
// dark scheme.
VXToolBarButton *actionButton(QWidget *parent, const QString &title, const QRect &frame)
{
    auto *button = new VXToolBarButton(parent);
    button->setGeometry(frame);
    button->setBarName(QStringLiteral("Default"));
    button->setName(QStringLiteral("Action"));
    button->setTitle(title);
    button->setTextColor(QApplication::palette().color(QPalette::ButtonText));
    return button;
}

// Returns the label so that the caller can go on to change it; the plain one is left as made here.
VXLabel *label(QWidget *parent, const QString &text, const QRect &frame)
{
    auto *made = new VXLabel(parent);
    made->setGeometry(frame);
    made->setStringValue(text);
    made->setTextColor(QApplication::palette().color(QPalette::WindowText));
    return made;
}

}  // namespace

QWidget *interfaceKitGallery()
{
    registerInterfaceKitClasses();
    auto *window = new QWidget;
    window->resize(620, 420);
    window->setAutoFillBackground(true);

    auto *bar = new VXToolBarView(window);
    bar->setGeometry(0, 0, 620, 36);
    // The second value is the left edge within the bar. At a top of 6 and a height of 24, the
    // buttons sit in the middle of the bar's 36.
    for (const auto &[title, x] : {std::pair{QStringLiteral("Open"), 120}, std::pair{QStringLiteral("Export"), 400}}) {
        auto *button = actionButton(bar, title, QRect(x, 6, 90, 24));
        // Set only on the bar's own buttons; the folder buttons below come from the same helper
        // without it.
        button->setCutsBar(true);
    }

    // One folder button per visual state, then one switched on.
    const QStringList states = {QStringLiteral("Disabled"), QStringLiteral("Normal"), QStringLiteral("Hover"),
                                QStringLiteral("Down")};
    // The loop number serves as list index, button state and column, so the order of the names
    // must match the state values of VXButton. The left edges are 20, 130, 240 and 350.
    for (int state = 0; state < 4; ++state) {
        auto *button = actionButton(window, states[state], QRect(20 + state * 110, 56, 100, 24));
        // The disabled look is reached by really disabling the button, while the others have their
        // state set directly.
        if (state == VXButton::disabledState)
            button->setEnabled(false);
        else
            button->setButtonState(state);
    }
    // 460 is the next column of the same row, 20 + 4 * 110.
    auto *on = actionButton(window, QStringLiteral("On"), QRect(460, 56, 100, 24));
    // On or off is set apart from the visual state used in the loop, so this button needs no
    // setButtonState call.
    on->setState(VXButton::onState);

    auto *popup = new VXPopupButton(window);
    popup->setGeometry(20, 100, 150, 24);
    popup->setName(QStringLiteral("NotExistingButton"));
    popup->setPadding({0, 0, 8, 12});
    popup->setAlignment(Qt::AlignLeft);
    popup->setTextColor(QApplication::palette().color(QPalette::WindowText));
    auto *menu = new platform::appkit::Menu(QString(), popup);
    for (const char *item : {"Whole screen", "Left screen", "Right screen"})
        menu->addAction(QString::fromLatin1(item));
    popup->setPopupMenu(menu);

    auto *handle = new VXDragButton(window);
    handle->setGeometry(190, 100, 24, 24);

    label(window, QStringLiteral("A plain label"), QRect(20, 140, 180, 24));
    // The frame is kept narrow for this much text, 140 against 180 for the shorter label above, so
    // that the shrinking has something to do.
    auto *shrunk = label(window, QStringLiteral("A label whose text is shrunk to fit"), QRect(20, 170, 140, 24));
    shrunk->setShrinkToFit(true);
    auto *disabled = label(window, QStringLiteral("A disabled label"), QRect(20, 200, 180, 24));
    // The colour and the corner radius describe a background, so drawing it is switched on with
    // them.
    disabled->setDrawsBackground(true);
    disabled->setBackgroundColor(QApplication::palette().color(QPalette::Base));
    disabled->setCornerRadius(6);
    disabled->setEnabled(false);
    auto *framed = label(window, QStringLiteral("A label on a rounded background"), QRect(20, 230, 230, 24));
    framed->setDrawsBackground(true);
    framed->setBackgroundColor(QApplication::palette().color(QPalette::AlternateBase));
    framed->setCornerRadius(8);
    framed->setAlignment(Qt::AlignHCenter);

    auto *box = new VXShapedBox(window);
    box->setGeometry(20, 280, 260, 120);
    box->setOutlineIntensity(-0.35);
    box->setBackgroundIntensity(0.6);
    // The label is a child of the box, so its frame is in the box's coordinates: 80 on either side
    // of a width of 100 centres it in 260.
    auto *tab = label(box, QStringLiteral("Settings"), QRect(80, 0, 100, 22));
    tab->setAlignment(Qt::AlignHCenter);
    box->setTitleView(tab);

    auto *info = new VXInfoHoverButton(window);
    info->setGeometry(330, 150, 24, 24);
    info->setTitle(QStringLiteral("i"));
    info->setTextColor(QApplication::palette().color(QPalette::WindowText));
    info->setInfoTitle(QStringLiteral("Perspective"));
    info->setInfoDescription(
        QStringLiteral("Tilts the placeholder in depth. Drag the handle to turn it; hold Shift for finer steps."));
    window->show();
    // Set last, when the window is on the screen and the panel's title and description are in
    // place, because the hover state is what brings up the panel. No real pointer is needed.
    info->setButtonState(VXButton::hoverState);
    return window;
}
