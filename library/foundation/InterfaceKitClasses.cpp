#include "library/foundation/InterfaceKitClasses.h"

#include "library/foundation/VXButton.h"
#include "library/foundation/VXDragButton.h"
#include "library/foundation/VXInfoHoverButton.h"
#include "library/foundation/VXLabel.h"
#include "library/foundation/VXPopupButton.h"
#include "library/foundation/VXShapedBox.h"
#include "library/foundation/VXSymbolButton.h"
#include "library/foundation/VXToolBarButton.h"
#include "library/foundation/VXToolBarView.h"

void registerInterfaceKitClasses()
{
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
