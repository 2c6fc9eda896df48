#include "Tessarine/views/ViewClasses.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/views/VXAccessoryText.h"
#include "Tessarine/views/VXAutoFullsizeView.h"
#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXContactsDropView.h"
#include "Tessarine/views/VXFrameEditView.h"
#include "Tessarine/views/VXImageButton.h"
#include "Tessarine/views/VXListEntryHeader.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXRatioFormatter.h"
#include "Tessarine/views/VXTextLengthFormatter.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Formatter.h"

namespace Tessarine {

void registerViewClasses()
{
    using platform::appkit::InterfaceLoader;
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    registerColourClasses();
    VXImageButton::registerClass();
    InterfaceLoader::registerClass<VXColorDragView>(QStringLiteral("VXColorDragView"));
    InterfaceLoader::registerClass<VXFrameEditView>(QStringLiteral("VXFrameEditView"));
    InterfaceLoader::registerClass<VXListEntryHeader>(QStringLiteral("VXListEntryHeader"));
    InterfaceLoader::registerClass<VXListHeaderView>(QStringLiteral("VXListHeaderView"));
    InterfaceLoader::registerClass<VXListRowView>(QStringLiteral("VXListRowView"));
    InterfaceLoader::registerClass<VXAccessoryText>(QStringLiteral("VXAccessoryText"));
    InterfaceLoader::registerClass<VXAutoFullsizeView>(QStringLiteral("VXAutoFullsizeView"));
    InterfaceLoader::registerClass<VXContactsDropView>(QStringLiteral("VXContactsDropView"));
    platform::controls::Formatter::registerClass<VXRatioFormatter>(QStringLiteral("VXRatioFormatter"));
    platform::controls::Formatter::registerClass<VXTextLengthFormatter>(QStringLiteral("VXTextLengthFormatter"));
}

}  // namespace Tessarine
