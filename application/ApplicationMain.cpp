#include "application/ApplicationMain.h"

#include "application/ApplicationClasses.h"
#include "application/LMCommandLine.h"
#include "application/windows/LMDocumentController.h"
#include "library/movies/VXLoaderMovieDownloader.h"
#include "platform/appkit/ApplicationInstance.h"
#include "platform/appkit/DesktopPalette.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/controls/AccessKeyStyle.h"
#include "platform/foundation/CrashReport.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/StateFolder.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/ProcessorPath.h"

#include <QApplication>
#include <QIcon>

#include <optional>

int runQuorvanta(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Quorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Quorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANTA_VERSION));
    if (const std::optional<int> answered = LMCommandLine::answerWithoutWindows(argc, argv))
        return *answered;

    platform::foundation::boundAllocatorArenas();
    QApplication application(argc, argv);
    // From here an unexpected end leaves a report, which the next start names.
    platform::foundation::CrashReport::install();
    // The desktop entry the desktop files the program's windows under, and the icon it shows
    // for them (from the installed icon theme).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvanta.quorvanta"));
    // Read again without the options Qt has taken.
    const LMCommandLine commandLine(QApplication::arguments());
    // One program per session: a later start hands its documents to the running one and ends
    // before it shows or prepares anything.
    platform::appkit::ApplicationInstance instance(QGuiApplication::desktopFileName());
    switch (instance.claim(commandLine.documents())) {
    case platform::appkit::ApplicationInstance::Start::HandedOver: return 0;
    case platform::appkit::ApplicationInstance::Start::Unanswered: return 1;
    case platform::appkit::ApplicationInstance::Start::Owner:
    case platform::appkit::ApplicationInstance::Start::Alone: break;
    }
    // Copies of the person's photos that a crashed or killed run left behind go now.
    for (const QString &left : platform::foundation::PrivateTemporaryDirectory::removeFoldersOfEndedRuns())
        platform::foundation::Log::info(QStringLiteral("Removed the temporary folder %1 of a run that has ended").arg(left));

    // Access keys are underlined while Alt is held or the menus have the keyboard.
    QApplication::setStyle(new platform::controls::AccessKeyStyle);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quorvanta.quorvanta")));
    // Windows come and go as the chooser hands over to documents and back; the program ends
    // when the person closes the chooser with nothing open, or quits.
    QApplication::setQuitOnLastWindowClosed(false);
    // The image engine's device opens while the window comes up, not at the first render; where
    // the processor draws the pictures, only once something asks for it.
    platform::gpu::Device::prepareOpening();
    if (!platform::imaging::ProcessorPath::inUseWithoutOpeningDevice().value_or(false))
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
        // Untitled documents with changes are autosaved here, and offered back after a crash.
        controller.setUnsavedDocumentsFolder(platform::foundation::stateFolder() + QStringLiteral("/Unsaved Documents"));
        controller.awakeFromNib();
        controller.finishLaunching(commandLine.documents());
        // Later starts handed over while this one was starting are answered now.
        instance.setReceiver(
            [&controller](const QStringList &documents) { return controller.openDocumentsHandedOver(documents); });
        // Last, so that a terminate request that arrives while starting ends the program outright.
        platform::foundation::quitApplicationOnTerminationSignals();
        status = QApplication::exec();
        // A start from now on runs by itself rather than hand its documents to a program ending.
        instance.release();
    }
    // The documents and their writes have gone: the program's temporary folder goes with them.
    platform::foundation::PrivateTemporaryDirectory::remove();
    return status;
}
