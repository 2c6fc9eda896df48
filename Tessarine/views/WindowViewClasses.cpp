#include "WindowViewClasses.h"

#include "MenuItemLabel.h"
#include "VXConnectingTabs.h"
#include "VXFramelessWindow.h"
#include "VXHighlightView.h"
#include "VXImageAnimation.h"
#include "VXImageButton.h"
#include "VXTranslatedTabView.h"
#include "VXAdaptingSlider.h"
#include "VXHorizontalScrollView.h"
#include "VXImageDropView.h"
#include "VXImageMenuItemView.h"
#include "VXImagePopUpButton.h"
#include "VXRatingView.h"
#include "VXSectionIndexView.h"
#include "VXTextView.h"
#include "VXTranslatedPopUpButton.h"
#include "VXTranslatedSegmentedControl.h"
#include "VXTranslatingTabView.h"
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
    InterfaceLoader::registerClass<VXAdaptingSlider>(QStringLiteral("VXAdaptingSlider"));
    InterfaceLoader::registerClass<VXRatingView>(QStringLiteral("VXRatingView"));
    InterfaceLoader::registerClass<VXImageDropView>(QStringLiteral("VXImageDropView"));
    InterfaceLoader::registerClass<VXSectionIndexView>(QStringLiteral("VXSectionIndexView"));
    InterfaceLoader::registerClass<VXTextView>(QStringLiteral("VXTextView"));
    InterfaceLoader::registerClass<VXHorizontalScrollView>(QStringLiteral("VXHorizontalScrollView"));
    InterfaceLoader::registerClass<VXImagePopUpButton>(QStringLiteral("VXImagePopUpButton"));
    InterfaceLoader::registerClass<VXImageMenuItemView>(QStringLiteral("VXImageMenuItemView"));
    InterfaceLoader::registerClass<VXTranslatedSegmentedControl>(QStringLiteral("VXTranslatedSegmentedControl"));
    InterfaceLoader::registerClass<VXTranslatedPopUpButton>(QStringLiteral("VXTranslatedPopUpButton"));
    InterfaceLoader::registerClass<VXTranslatingTabView>(QStringLiteral("VXTranslatingTabView"));
}

}  // namespace Tessarine
