#include "Tessarine/colour/ColourClasses.h"

#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXColorImageView.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXGradientPicker.h"
#include "Tessarine/colour/VXHSLColorPickerView.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXLinearGradientView.h"
#include "Tessarine/colour/VXPaletteColorView.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"

namespace Tessarine {

void registerColourClasses()
{
    using platform::appkit::InterfaceLoader;
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    InterfaceLoader::registerClass<VXColorSlider>(QStringLiteral("VXColorSlider"));
    InterfaceLoader::registerClass<VXLinearGradientView>(QStringLiteral("VXLinearGradientView"));
    InterfaceLoader::registerClass<VXHSVColorPickerView>(QStringLiteral("VXHSVColorPickerView"));
    InterfaceLoader::registerClass<VXHSLColorPickerView>(QStringLiteral("VXHSLColorPickerView"));
    InterfaceLoader::registerClass<VXColorWell>(QStringLiteral("VXColorWell"));
    InterfaceLoader::registerClass<VXGradientPicker>(QStringLiteral("VXGradientPicker"));
    InterfaceLoader::registerClass<VXColorImageView>(QStringLiteral("VXColorImageView"));
    InterfaceLoader::registerClass<VXPaletteColorView>(QStringLiteral("VXPaletteColorView"));
    InterfaceLoader::registerClass<VXHoverColorView>(QStringLiteral("VXHoverColorView"));
    InterfaceLoader::registerClass<VXColorCapsule>(QStringLiteral("VXColorCapsule"));
}

}  // namespace Tessarine
