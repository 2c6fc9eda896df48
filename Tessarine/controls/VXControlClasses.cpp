#include "Tessarine/controls/VXControlClasses.h"

#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorLabel.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/controls/VXColorTextField.h"
#include "Tessarine/controls/VXFixedImagePopUpButtonCell.h"
#include "Tessarine/controls/VXPaddedButtonCell.h"
#include "Tessarine/controls/VXPlainButton.h"
#include "Tessarine/controls/VXPlainButtonCell.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ControlClasses.h"

namespace Tessarine {

using platform::appkit::InterfaceLoader;
using platform::controls::Cell;

void registerControlClasses()
{
    platform::controls::registerControlClasses();
    InterfaceLoader::registerClass<VXColorButton>(QStringLiteral("VXColorButton"));
    InterfaceLoader::registerClass<VXColorLabel>(QStringLiteral("VXColorLabel"));
    InterfaceLoader::registerClass<VXColorPopUpButton>(QStringLiteral("VXColorPopUpButton"));
    InterfaceLoader::registerClass<VXColorSymbolButton>(QStringLiteral("VXColorSymbolButton"));
    InterfaceLoader::registerClass<VXColorHelpButton>(QStringLiteral("VXColorHelpButton"));
    InterfaceLoader::registerClass<VXColorTextField>(QStringLiteral("VXColorTextField"));
    InterfaceLoader::registerClass<VXPlainButton>(QStringLiteral("VXPlainButton"));
    Cell::registerClass<VXPaddedButtonCell>(QStringLiteral("VXPaddedButtonCell"));
    Cell::registerClass<VXPlainButtonCell>(QStringLiteral("VXPlainButtonCell"));
    Cell::registerClass<VXFixedImagePopUpButtonCell>(QStringLiteral("VXFixedImagePopUpButtonCell"));
}

}  // namespace Tessarine
