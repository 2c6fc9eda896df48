// The tutorial window showing the bundled tutorial page.
#include "WindowPage.h"

#include "library/help/VXTutorialController.h"

QWidget *tutorialWindow()
{
    auto *controller = new VXTutorialController;
    QWidget *page = pageHoldingWindow(controller, controller->window());
    page->resize(640, 520);
    return page;
}
