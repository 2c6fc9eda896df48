// A visual guide pointing at a button: the guide's popover beside it with its message.
#include "Tessarine/views/VXVisualGuidesController.h"

#include "platform/appkit/Window.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlClasses.h"

#include <QColor>

QWidget *visualGuide()
{
    platform::controls::registerControlClasses();
    auto *window = new platform::appkit::Window(platform::appkit::Window::Style::Document);
    window->resize(560, 200);
    auto *button = new platform::controls::Button(QStringLiteral("Add Photos"), window);
    button->setGeometry(24, 80, 120, 32);
    window->show();
    auto *guides = new Tessarine::VXVisualGuidesController(window);
    guides->showGuide(Tessarine::VXVisualGuide(
        button, QStringLiteral("Start here: add your photos."), QColor(255, 200, 0)));
    return window;
}
