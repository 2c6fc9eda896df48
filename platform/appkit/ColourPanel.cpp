#include "platform/appkit/ColourPanel.h"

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

}  // namespace platform::appkit::ColourPanel
