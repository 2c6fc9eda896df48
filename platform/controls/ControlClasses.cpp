#include "platform/controls/ControlClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/Box.h"
#include "platform/controls/Button.h"
#include "platform/controls/ButtonCell.h"
#include "platform/controls/ColorWell.h"
#include "platform/controls/Formatter.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/PopUpButtonCell.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Stepper.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextFieldCell.h"
#include "platform/controls/TextView.h"

namespace platform::controls {

void registerControlClasses()
{
    using appkit::InterfaceLoader;
    InterfaceLoader::registerClass<Button>(QStringLiteral("Button"));
    InterfaceLoader::registerClass<PopUpButton>(QStringLiteral("PopUpButton"));
    InterfaceLoader::registerClass<TextField>(QStringLiteral("TextField"));
    InterfaceLoader::registerClass<TextView>(QStringLiteral("TextView"));
    InterfaceLoader::registerClass<SegmentedControl>(QStringLiteral("SegmentedControl"));
    InterfaceLoader::registerClass<Stepper>(QStringLiteral("Stepper"));
    InterfaceLoader::registerClass<Slider>(QStringLiteral("Slider"));
    InterfaceLoader::registerClass<Box>(QStringLiteral("Box"));
    InterfaceLoader::registerClass<ColorWell>(QStringLiteral("ColorWell"));
    Cell::registerClass<ButtonCell>(QStringLiteral("ButtonCell"));
    Cell::registerClass<PopUpButtonCell>(QStringLiteral("PopUpButtonCell"));
    Cell::registerClass<TextFieldCell>(QStringLiteral("TextFieldCell"));
    Formatter::registerClass<Formatter>(QStringLiteral("Formatter"));
}

}  // namespace platform::controls
