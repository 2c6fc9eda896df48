// The preferences window as its interface file makes it, the sharpening table showing the
// defaults and the sample picture sharpened by them.
#include "application/ApplicationClasses.h"
#include "application/windows/LMPreferenceController.h"

#include <QWidget>

QWidget *preferencesWindow()
{
    // The interface file's classes (the sharpening's sample picture), as the program registers
    // them at launch.
    registerApplicationClasses();
    // The controller lives as long as the program, as the one made at launch does.
    auto *controller = new LMPreferenceController;
    QWidget *window = controller->window();
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}
