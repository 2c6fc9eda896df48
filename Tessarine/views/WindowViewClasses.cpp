#include "WindowViewClasses.h"

#include "MenuItemLabel.h"
#include "VXConnectingTabs.h"
#include "VXFramelessWindow.h"
#include "VXHighlightView.h"
#include "VXImageAnimation.h"
#include "VXImageButton.h"
#include "VXTranslatedTabView.h"
#include "VXWindowDraggingImageView.h"
#include "VXWindowDraggingSplitView.h"
#include "VXWindowDraggingTableView.h"
#include "VXWindowDraggingView.h"

#include "platform/appkit/InterfaceLoader.h"

namespace Tessarine {

void registerWindowViewClasses()
{
    using platform::appkit::InterfaceLoader;
    VXImageButton::registerClass();
    InterfaceLoader::registerClass<VXConnectingTabs>(QStringLiteral("VXConnectingTabs"));
    InterfaceLoader::registerClass<VXHighlightView>(QStringLiteral("VXHighlightView"));
    InterfaceLoader::registerClass<VXImageAnimation>(QStringLiteral("VXImageAnimation"));
    InterfaceLoader::registerClass<VXFramelessWindow>(QStringLiteral("VXFramelessWindow"));
    InterfaceLoader::registerClass<VXWindowDraggingView>(QStringLiteral("VXWindowDraggingView"));
    InterfaceLoader::registerClass<VXWindowDraggingTableView>(QStringLiteral("VXWindowDraggingTableView"));
    InterfaceLoader::registerClass<VXWindowDraggingSplitView>(QStringLiteral("VXWindowDraggingSplitView"));
    InterfaceLoader::registerClass<VXWindowDraggingImageView>(QStringLiteral("VXWindowDraggingImageView"));
    InterfaceLoader::registerClass<VXTranslatedTabView>(QStringLiteral("VXTranslatedTabView"));
    InterfaceLoader::registerClass<MenuItemLabel>(QStringLiteral("MenuItemLabel"));
}

}  // namespace Tessarine
