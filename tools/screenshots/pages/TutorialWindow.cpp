// The tutorial window showing the bundled tutorial page.
#include "library/help/VXTutorialController.h"

QWidget *tutorialWindow()
{
    auto *controller = new VXTutorialController;
    QWidget *window = controller->window();
    controller->setParent(window);
    window->resize(640, 520);
    return window;
}
