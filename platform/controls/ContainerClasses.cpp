#include "platform/controls/ContainerClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SplitView.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TableView.h"
#include "platform/controls/VisualEffectView.h"

namespace platform::controls {

void registerContainerClasses()
{
    using appkit::InterfaceLoader;
    InterfaceLoader::registerClass<ClipView>(QStringLiteral("ClipView"));
    InterfaceLoader::registerClass<ScrollView>(QStringLiteral("ScrollView"));
    InterfaceLoader::registerClass<SplitView>(QStringLiteral("SplitView"));
    InterfaceLoader::registerClass<StackView>(QStringLiteral("StackView"));
    InterfaceLoader::registerClass<TabView>(QStringLiteral("TabView"));
    InterfaceLoader::registerClass<TableView>(QStringLiteral("TableView"));
    InterfaceLoader::registerClass<VisualEffectView>(QStringLiteral("VisualEffectView"));
    InterfaceLoader::registerClass<appkit::View>(QStringLiteral("View"));
}

}  // namespace platform::controls
