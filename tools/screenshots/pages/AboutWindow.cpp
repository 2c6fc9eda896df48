// The about window as its interface file makes it, with the credits fading at both edges.
#include "library/help/VXAboutBoxController.h"

#include <QWidget>

QWidget *aboutWindow()
{
    // The controller lives as long as the program, as the shared one does.
    auto *controller = new VXAboutBoxController;
    QWidget *window = controller->window();
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}
