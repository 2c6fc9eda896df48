#include "Tessarine/controls/VXControlClasses.h"

#include "Tessarine/controls/VX1EqualsTrueValueTransformer.h"
#include "Tessarine/controls/VXBlendModePopUpButton.h"
#include "Tessarine/controls/VXClickBlockingView.h"
#include "Tessarine/controls/VXComboButton.h"
#include "Tessarine/controls/VXMacSwitch.h"
#include "Tessarine/controls/VXSegmentedFlow.h"
#include "Tessarine/controls/VXSwitchButton.h"
#include "Tessarine/controls/VXColorBox.h"
#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorCheckbox.h"
#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorLabel.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorRadioButton.h"
#include "Tessarine/controls/VXColorSegmentedControl.h"
#include "Tessarine/controls/VXColorStepper.h"
#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/controls/VXColorTextField.h"
#include "Tessarine/controls/VXColorView.h"
#include "Tessarine/controls/VXFixedImagePopUpButtonCell.h"
#include "Tessarine/controls/VXGrowingTextField.h"
#include "Tessarine/controls/VXLockView.h"
#include "Tessarine/controls/VXPaddedButtonCell.h"
#include "Tessarine/controls/VXPlainButton.h"
#include "Tessarine/controls/VXPlainButtonCell.h"
#include "Tessarine/controls/VXResizableButton.h"
#include "Tessarine/controls/VXSimpleResizableButton.h"
#include "Tessarine/controls/VXSquareSegmentedControl.h"
#include "Tessarine/controls/VXStepSlider.h"
#include "Tessarine/controls/VXTintImageView.h"
#include "Tessarine/controls/VXVisualEffectView.h"
#include "Tessarine/controls/VXTranslatedBox.h"
#include "Tessarine/controls/VXTranslatedButton.h"
#include "Tessarine/controls/VXTranslatedLabel.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ValueTransformer.h"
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
    InterfaceLoader::registerClass<VXColorCheckbox>(QStringLiteral("VXColorCheckbox"));
    InterfaceLoader::registerClass<VXColorRadioButton>(QStringLiteral("VXColorRadioButton"));
    InterfaceLoader::registerClass<VXColorSegmentedControl>(QStringLiteral("VXColorSegmentedControl"));
    InterfaceLoader::registerClass<VXSquareSegmentedControl>(QStringLiteral("VXSquareSegmentedControl"));
    InterfaceLoader::registerClass<VXColorStepper>(QStringLiteral("VXColorStepper"));
    InterfaceLoader::registerClass<VXColorBox>(QStringLiteral("VXColorBox"));
    InterfaceLoader::registerClass<VXTranslatedBox>(QStringLiteral("VXTranslatedBox"));
    InterfaceLoader::registerClass<VXTranslatedButton>(QStringLiteral("VXTranslatedButton"));
    InterfaceLoader::registerClass<VXTranslatedLabel>(QStringLiteral("VXTranslatedLabel"));
    InterfaceLoader::registerClass<VXResizableButton>(QStringLiteral("VXResizableButton"));
    InterfaceLoader::registerClass<VXSimpleResizableButton>(QStringLiteral("VXSimpleResizableButton"));
    InterfaceLoader::registerClass<VXLockView>(QStringLiteral("VXLockView"));
    InterfaceLoader::registerClass<VXTintImageView>(QStringLiteral("VXTintImageView"));
    InterfaceLoader::registerClass<VXClickBlockingView>(QStringLiteral("VXClickBlockingView"));
    InterfaceLoader::registerClass<VXGrowingTextField>(QStringLiteral("VXGrowingTextField"));
    InterfaceLoader::registerClass<VXVisualEffectView>(QStringLiteral("VXVisualEffectView"));
    InterfaceLoader::registerClass<VXStepSlider>(QStringLiteral("VXStepSlider"));
    InterfaceLoader::registerClass<VXColorView>(QStringLiteral("Tessarine.VXColorView"));
    InterfaceLoader::registerClass<VXComboButton>(QStringLiteral("VXComboButton"));
    InterfaceLoader::registerClass<VXBlendModePopUpButton>(QStringLiteral("VXBlendModePopUpButton"));
    InterfaceLoader::registerClass<VXSegmentedFlow>(QStringLiteral("VXSegmentedFlow"));
    InterfaceLoader::registerClass<VXSwitchButton>(QStringLiteral("VXSwitchButton"));
    InterfaceLoader::registerClass<VXMacSwitch>(QStringLiteral("VXMacSwitch"));
    platform::appkit::ValueTransformer::setValueTransformer(VX1EqualsTrueValueTransformer::name(),
                                                           std::make_shared<VX1EqualsTrueValueTransformer>());
    Cell::registerClass<VXPaddedButtonCell>(QStringLiteral("VXPaddedButtonCell"));
    Cell::registerClass<VXPlainButtonCell>(QStringLiteral("VXPlainButtonCell"));
    Cell::registerClass<VXFixedImagePopUpButtonCell>(QStringLiteral("VXFixedImagePopUpButtonCell"));
}

}  // namespace Tessarine
