#include "platform/appkit/ColourPanel.h"

#include "platform/appkit/KeyboardReturn.h"
#include "platform/imaging/QColorBridge.h"

namespace platform::appkit::ColourPanel {

QColorDialog &shared()
{
    static QColorDialog *panel = [] {
        auto *dialog = new QColorDialog;
        // Qt's own panel on every desktop: a desktop's panel would hide the presses and drags
        // that the continuous flag waits for.
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setOption(QColorDialog::NoButtons);
        dialog->setWindowFlag(Qt::Tool);
        return dialog;
    }();
    return *panel;
}

ColourPanelChoices &choices()
{
    static ColourPanelChoices *reports = new ColourPanelChoices(shared());
    return *reports;
}

void orderFront(const QColor &colour)
{
    QColorDialog &panel = shared();
    panel.setCurrentColor(colour);
    panel.show();
    // A panel of its own, not a child of the window it serves: it asks for the keyboard itself.
    KeyboardReturn::takeKeyboard(panel);
}

void orderFront(const foundation::Color &colour)
{
    orderFront(imaging::toQColor(colour));
}

foundation::Color currentColour()
{
    return imaging::colorFromQColor(shared().currentColor()).converted(foundation::Color::Space::deviceRGB);
}

}  // namespace platform::appkit::ColourPanel
