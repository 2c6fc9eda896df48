#include "application/ApplicationMain.h"

#include "platform/foundation/TerminationSignals.h"

#include <QApplication>
#include <QMainWindow>

int runQuorvanta(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Quorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANTA_VERSION));
    platform::foundation::quitApplicationOnTerminationSignals();

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Quorvanta"));
    mainWindow.resize(1024, 700);
    mainWindow.show();
    return QApplication::exec();
}
