#include "platform/appkit/ColourPanel.h"

#include "platform/imaging/QColorBridge.h"

namespace platform::appkit::ColourPanel {

QColorDialog &shared()
{
    static QColorDialog *panel = [] {
        auto *dialog = new QColorDialog;
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setOption(QColorDialog::NoButtons);
        dialog->setWindowFlag(Qt::Tool);
        return dialog;
    }();
    return *panel;
}

void orderFront(const QColor &colour)
{
    QColorDialog &panel = shared();
    panel.setCurrentColor(colour);
    panel.show();
    panel.raise();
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
