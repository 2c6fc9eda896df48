#include "application/ApplicationClasses.h"

#include "Tessarine/controls/VXControlClasses.h"
#include "Tessarine/views/ViewClasses.h"
#include "Tessarine/views/WindowViewClasses.h"
#include "application/holders/LMCanvasView.h"
#include "application/scene/LMLayerHelperView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "library/browsers/VXViewClasses.h"
#include "library/effects/LibraryFilters.h"
#include "library/effects/VX3DView.h"
#include "library/effects/VXFilterPreview.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/subtitles/VXEncodingPopupButton.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"

void registerApplicationClasses()
{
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
}
