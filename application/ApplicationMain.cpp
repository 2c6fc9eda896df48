#include "application/ApplicationMain.h"

#include "Tessarine/controls/VXControlClasses.h"
#include "Tessarine/views/ViewClasses.h"
#include "Tessarine/views/WindowViewClasses.h"
#include "application/LMCanvasView.h"
#include "application/LMLayerHelperView.h"
#include "application/LMPlaceholderView.h"
#include "application/LMTextholderView.h"
#include "application/LMDocumentController.h"
#include "library/effects/LibraryFilters.h"
#include "library/effects/VX3DView.h"
#include "library/effects/VXFilterPreview.h"
#include "library/foundation/InterfaceKitClasses.h"
#include "library/foundation/VXViewClasses.h"
#include "library/help/VXEncodingPopupButton.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/gpu/Device.h"

#include <QApplication>

int runQuorvanta(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvanta"));
    QApplication::setOrganizationName(QStringLiteral("Quorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANTA_VERSION));
    // Windows come and go as the chooser hands over to documents and back; the program ends
    // when the person closes the chooser with nothing open, or quits.
    QApplication::setQuitOnLastWindowClosed(false);
    // The image engine's device opens while the window comes up, not at the first render.
    platform::gpu::Device::openInBackground();
    // The classes interface files name, before any is loaded.
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    Tessarine::registerControlClasses();
    Tessarine::registerViewClasses();
    Tessarine::registerWindowViewClasses();
    VXEncodingPopupButton::registerInterfaceClass();
    registerInterfaceKitClasses();
    registerFoundationViewClasses();
    // The library's own filters, by name, before any document names them.
    registerLibraryFilters();
    // Interface files name the perspective view by class.
    VX3DView::registerClassOnce();
    LMCanvasView::registerInterfaceClass();
    LMLayerHelperView::registerInterfaceClass();
    // Image holders of themes are made as placed holders, not kept as they were read.
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    // The effect interface's preview, named by class in interface files.
    VXFilterPreview::registerClassOnce();

    LMDocumentController controller;
    controller.awakeFromNib();
    controller.finishLaunching(QApplication::arguments().mid(1));
    // Last, so that a terminate request that arrives while starting ends the program outright.
    platform::foundation::quitApplicationOnTerminationSignals();
    return QApplication::exec();
}
