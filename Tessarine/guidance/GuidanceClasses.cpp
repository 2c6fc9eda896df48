#include "Tessarine/guidance/GuidanceClasses.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/controls/VXControlClasses.h"
#include "Tessarine/guidance/VXTitleStepSlider.h"
#include "Tessarine/guidance/VXWarningIndicator.h"
#include "Tessarine/guidance/VXWarningUnhideButton.h"
#include "Tessarine/views/WindowViewClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"

namespace Tessarine {

void registerGuidanceClasses()
{
    using platform::appkit::InterfaceLoader;
    registerControlClasses();
    registerColourClasses();
    platform::controls::registerContainerClasses();
    registerWindowViewClasses();
    InterfaceLoader::registerClass<VXTitleStepSlider>(QStringLiteral("VXTitleStepSlider"));
    InterfaceLoader::registerClass<VXWarningIndicator>(QStringLiteral("VXWarningIndicator"));
    InterfaceLoader::registerClass<VXWarningUnhideButton>(QStringLiteral("VXWarningUnhideButton"));
}

}  // namespace Tessarine
