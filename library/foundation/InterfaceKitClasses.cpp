#include "library/foundation/InterfaceKitClasses.h"

#include "library/foundation/VXAlphaColorWell.h"
#include "library/foundation/VXBoxView.h"
#include "library/foundation/VXButton.h"
#include "library/foundation/VXClassicGradientPicker.h"
#include "library/foundation/VXColorView.h"
#include "library/foundation/VXDragButton.h"
#include "library/foundation/VXInfoHoverButton.h"
#include "library/foundation/VXLabel.h"
#include "library/foundation/VXLineView.h"
#include "library/foundation/VXListView.h"
#include "library/foundation/VXPopupButton.h"
#include "library/foundation/VXResizeView.h"
#include "library/foundation/VXRotationView.h"
#include "library/foundation/VXScroller.h"
#include "library/foundation/VXShapedBox.h"
#include "library/foundation/VXSimpleColorWell.h"
#include "library/foundation/VXSlider.h"
#include "library/foundation/VXSymbolButton.h"
#include "library/foundation/VXToolBarButton.h"
#include "library/foundation/VXToolBarView.h"

#include "platform/appkit/InterfaceLoader.h"

namespace {

template <typename WidgetClass> void registerOnce(const char *name)
{
    const QString className = QString::fromLatin1(name);
    if (!platform::appkit::InterfaceLoader::isRegistered(className))
        platform::appkit::InterfaceLoader::registerClass<WidgetClass>(className);
}

}  // namespace

void registerInterfaceKitClasses()
{
    registerOnce<VXResizeView>("VXResizeView");
    registerOnce<VXRotationView>("VXRotationView");
    registerOnce<VXLineView>("VXLineView");
    registerOnce<VXListView>("VXListView");
    registerOnce<VXClassicGradientPicker>("VXClassicGradientPicker");
    registerOnce<VXSlider>("VXSlider");
    registerOnce<VXScroller>("VXScroller");
    registerOnce<VXAlphaColorWell>("VXAlphaColorWell");
    registerOnce<VXSimpleColorWell>("VXSimpleColorWell");
    registerOnce<VXColorView>("VXColorView");
    registerOnce<VXBoxView>("VXBoxView");
    VXButton::registerInterfaceClass();
    VXDragButton::registerInterfaceClass();
    VXPopupButton::registerInterfaceClass();
    VXInfoHoverButton::registerInterfaceClass();
    VXToolBarButton::registerInterfaceClass();
    VXSymbolButton::registerInterfaceClass();
    VXLabel::registerInterfaceClass();
    VXToolBarView::registerInterfaceClass();
    VXShapedBox::registerInterfaceClass();
}
