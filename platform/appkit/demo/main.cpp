#include "DemoCanvas.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/View.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace platform::appkit;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("AppkitDemo"));

    InterfaceLoader::registerClass<DemoCanvas>(QStringLiteral("DemoCanvas"));

    // The window's content view answers the button's action for the canvas.
    View content;
    InterfaceLoader loader;
    QWidget *interface = loader.loadFile(QStringLiteral(APPKIT_DEMO_INTERFACE), &content);
    if (!interface)
        return 1;
    auto *layout = new QVBoxLayout(&content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(interface);
    auto *canvas = InterfaceLoader::outlet<DemoCanvas>(interface, QStringLiteral("canvas"));
    content.setCommandHandler(QStringLiteral("shuffleColour:"), [canvas](QObject *) { canvas->shuffleColour(); });

    content.setWindowTitle(interface->windowTitle());
    content.resize(interface->size());
    content.show();
    return application.exec();
}
