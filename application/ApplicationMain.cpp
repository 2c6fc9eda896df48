#include "application/ApplicationMain.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VX3DView.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/gpu/Device.h"

#include <QApplication>
#include <QMainWindow>

int runQuorvanta(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Quorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANTA_VERSION));
    // The image engine's device opens while the window comes up, not at the first render.
    platform::gpu::Device::openInBackground();
    registerLibraryFilters();
    // Interface files name the perspective view by class.
    VX3DView::registerClassOnce();

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Quorvanta"));
    mainWindow.resize(1024, 700);
    mainWindow.show();
    // Last, so that a terminate request that arrives while starting ends the program outright.
    platform::foundation::quitApplicationOnTerminationSignals();
    return QApplication::exec();
}
