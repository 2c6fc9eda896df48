#include "platform/controls/ContainerClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"

namespace platform::controls {

void registerContainerClasses()
{
    using appkit::InterfaceLoader;
    InterfaceLoader::registerClass<ClipView>(QStringLiteral("ClipView"));
    InterfaceLoader::registerClass<ScrollView>(QStringLiteral("ScrollView"));
    InterfaceLoader::registerClass<StackView>(QStringLiteral("StackView"));
    InterfaceLoader::registerClass<appkit::View>(QStringLiteral("View"));
}

}  // namespace platform::controls
