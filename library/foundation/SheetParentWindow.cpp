#include "library/foundation/SheetParentWindow.h"

#include "platform/appkit/WindowList.h"

namespace QVXExtension {

QWidget *windowForSheetWithView(QWidget *view)
{
    return platform::appkit::windowForSheet(view);
}

}  // namespace QVXExtension
