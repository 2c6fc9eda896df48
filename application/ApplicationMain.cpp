#include "application/ApplicationMain.h"

#include "application/ApplicationClasses.h"
#include "application/LMDocumentController.h"
#include "library/movies/VXLoaderMovieDownloader.h"
#include "platform/appkit/DesktopPalette.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/gpu/Device.h"

#include <QApplication>
#include <QIcon>

int runQuorvanta(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Quorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANTA_VERSION));
    // The desktop entry the desktop files the program's windows under, and the icon it shows
    // for them (from the installed icon theme).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvanta.quorvanta"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quorvanta.quorvanta")));
    // Windows come and go as the chooser hands over to documents and back; the program ends
    // when the person closes the chooser with nothing open, or quits.
    QApplication::setQuitOnLastWindowClosed(false);
    // The image engine's device opens while the window comes up, not at the first render.
    platform::gpu::Device::openInBackground();
    registerApplicationClasses();
    // Every window opens on the screen: where it was last, or centred.
    platform::appkit::WindowPlacement placement;
    // The widgets take the desktop's dark look too where Qt's own palette stays light.
    platform::appkit::DesktopPalette desktopPalette;
    // Tips whose movie is not shipped fetch it through the file loader.
    VXLoaderMovieDownloader::install();

    int status = 0;
    {
        LMDocumentController controller;
        controller.awakeFromNib();
        controller.finishLaunching(QApplication::arguments().mid(1));
        // Last, so that a terminate request that arrives while starting ends the program outright.
        platform::foundation::quitApplicationOnTerminationSignals();
        status = QApplication::exec();
    }
    // The documents and their writes have gone: the program's temporary folder goes with them.
    platform::foundation::PrivateTemporaryDirectory::remove();
    return status;
}
