/*
 * Makes the kit's widgets, formatter, cells and value transformers known to the platform layer
 * under their class names, so that interface files can refer to them by text. A single function
 * does all of it, and it has to run before an interface file that uses one of these names is
 * loaded. Widgets go to the interface loader, either through registerOnce or through the class's
 * own registerInterfaceClass, while the formatter, the cells and the transformers go to registries
 * of their own. The two helper templates look a name up first and leave an existing entry alone.
 */
#include "library/panels/InterfaceKitClasses.h"

#include "library/views/VX3PartImageView.h"
#include "library/controls/VXAlphaColorWell.h"
#include "library/views/VXArrowView.h"
#include "library/browsers/VXBasicListEntryView.h"
#include "library/views/VXBoxView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXClassicGradientPicker.h"
#include "library/views/VXColorView.h"
#include "library/views/VXColumnView.h"
#include "library/controls/VXDragButton.h"
#include "library/foundation/VXFileURLValueTransformer.h"
#include "library/controls/VXFittedTextCell.h"
#include "library/controls/VXFontTextCell.h"
#include "library/views/VXGlassView.h"
#include "library/views/VXHoverSupportView.h"
#include "library/panels/VXInfoHoverButton.h"
#include "library/controls/VXLabel.h"
#include "library/controls/VXLanguagePopUpButton.h"
#include "library/interface/VXLayoutTranslationView.h"
#include "library/controls/VXLeanientNumberFormatter.h"
#include "library/foundation/VXNegateValueTransformer.h"
#include "library/browsers/VXOpenableListEntryView.h"
#include "library/browsers/VXOverlayScrollView.h"
#include "library/foundation/VXNonNil1NumberValueTransformer.h"
#include "library/foundation/VXNonNilInftyValueTransformer.h"
#include "library/foundation/VXNonNilNumberValueTransformer.h"
#include "library/controls/VXLineView.h"
#include "library/views/VXPatternView.h"
#include "library/views/VXPointingView.h"
#include "library/browsers/VXListView.h"
#include "library/controls/VXPopupButton.h"
#include "library/controls/VXProgressTextCell.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/browsers/VXRowView.h"
#include "library/views/VXRoundedRect.h"
#include "library/browsers/VXScroller.h"
#include "library/controls/VXSegmentedControl.h"
#include "library/browsers/VXShadowedScrollView.h"
#include "library/views/VXShapedBox.h"
#include "library/controls/VXSimpleColorWell.h"
#include "library/controls/VXSlider.h"
#include "library/foundation/VXStatusNotInProgressValueTransformer.h"
#include "library/controls/VXSymbolButton.h"
#include "library/views/VXTabView.h"
#include "library/browsers/VXTableRowView.h"
#include "library/browsers/VXTableView.h"
#include "library/views/VXTestView.h"
#include "library/controls/VXTextField.h"
#include "library/controls/VXToolBarButton.h"
#include "library/controls/VXToolBarView.h"
#include "library/interface/VXTranslatingSegmentedControl.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ValueTransformer.h"

namespace {

// Registers a widget class unless the name is already taken, so the first registration wins. For
// "VXSlider" the first call finds nothing and registers the class; a second call finds the name
// and does nothing. The type and the name are separate arguments that the compiler does not
// compare, so a misspelt name still builds and is simply registered under the wrong text.
template <typename WidgetClass> void registerOnce(const char *name)
{
    const QString className = QString::fromLatin1(name);
    if (!platform::appkit::InterfaceLoader::isRegistered(className))
        platform::appkit::InterfaceLoader::registerClass<WidgetClass>(className);
}

// Does the same for transformers, but stores an object instead of a class: one instance is created
// here and handed over under the name. It is built without arguments, so the class needs a default
// constructor. When the name is already known no instance is made, and the transformer registered
// earlier stays in use.
template <typename TransformerClass> void registerTransformerOnce(const char *name)
{
    const QString transformerName = QString::fromLatin1(name);
    if (!platform::appkit::ValueTransformer::valueTransformerForName(transformerName))
        platform::appkit::ValueTransformer::setValueTransformer(transformerName, std::make_shared<TransformerClass>());
}

}  // namespace

// To add a class, include its header and add a line here. A forward declaration is not enough,
// since the registration templates are instantiated with the type itself.
void registerInterfaceKitClasses()
{
    // The text must match what the interface files say. Renaming a class in the code alone
    // therefore means keeping the old text here or changing those files as well.
    registerOnce<VXResizeView>("VXResizeView");
    registerOnce<VXRotationView>("VXRotationView");
    registerOnce<VXLineView>("VXLineView");
    registerOnce<VXListView>("VXListView");
    registerOnce<VXBasicListEntryView>("VXBasicListEntryView");
    registerOnce<VXOpenableListEntryView>("VXOpenableListEntryView");
    registerOnce<VXRowView>("VXRowView");
    registerOnce<VXClassicGradientPicker>("VXClassicGradientPicker");
    registerOnce<VXSlider>("VXSlider");
    registerOnce<VXScroller>("VXScroller");
    registerOnce<VXAlphaColorWell>("VXAlphaColorWell");
    registerOnce<VXSimpleColorWell>("VXSimpleColorWell");
    registerOnce<VXColorView>("VXColorView");
    registerOnce<VXBoxView>("VXBoxView");
    registerOnce<VXTranslatingSegmentedControl>("VXTranslatingSegmentedControl");
    // These classes register themselves through a static function of their own, so the name they
    // use, and what happens on a second call, is decided there and not by registerOnce.
    VXButton::registerInterfaceClass();
    VXDragButton::registerInterfaceClass();
    VXPopupButton::registerInterfaceClass();
    VXInfoHoverButton::registerInterfaceClass();
    VXToolBarButton::registerInterfaceClass();
    VXSymbolButton::registerInterfaceClass();
    VXLabel::registerInterfaceClass();
    VXToolBarView::registerInterfaceClass();
    VXShapedBox::registerInterfaceClass();
    registerOnce<VXPointingView>("VXPointingView");
    registerOnce<VXRoundedRect>("VXRoundedRect");
    registerOnce<VXTextField>("VXTextField");
    registerOnce<VXLanguagePopUpButton>("VXLanguagePopUpButton");
    registerOnce<VXTabView>("VXTabView");
    registerOnce<VXGlassView>("VXGlassView");
    registerOnce<VXArrowView>("VXArrowView");
    registerOnce<VXTestView>("VXTestView");
    registerOnce<VXPatternView>("VXPatternView");
    registerOnce<VXColumnView>("VXColumnView");
    registerOnce<VX3PartImageView>("VX3PartImageView");
    registerOnce<VXLayoutTranslationView>("VXLayoutTranslationView");
    registerOnce<VXTableView>("VXTableView");
    registerOnce<VXHoverSupportView>("VXHoverSupportView");
    registerOnce<VXTableRowView>("VXTableRowView");
    registerOnce<VXShadowedScrollView>("VXShadowedScrollView");
    registerOnce<VXOverlayScrollView>("VXOverlayScrollView");
    registerOnce<VXSegmentedControl>("VXSegmentedControl");
    // Text fields name these by their "formatterClass".
    platform::controls::Formatter::registerClass<VXLeanientNumberFormatter>(QStringLiteral("VXLeanientNumberFormatter"));
    // Cells are named by a control's "cellClass".
    platform::controls::Cell::registerClass<VXProgressTextCell>(QStringLiteral("VXProgressTextCell"));
    // The cells and the formatter are registered on each call, without the lookup that the two
    // helpers make for widgets and transformers.
    platform::controls::Cell::registerClass<VXFittedTextCell>(QStringLiteral("VXFittedTextCell"));
    platform::controls::Cell::registerClass<VXFontTextCell>(QStringLiteral("VXFontTextCell"));
    // Bindings in interface files name these by class name.
    registerTransformerOnce<VXNonNilNumberValueTransformer>("VXNonNilNumberValueTransformer");
    // The similar names belong to separate classes, so type and text have to be changed together
    // on each of these lines; a mix-up would compile and give a binding the wrong conversion.
    registerTransformerOnce<VXNonNil1NumberValueTransformer>("VXNonNil1NumberValueTransformer");
    registerTransformerOnce<VXNonNilInftyValueTransformer>("VXNonNilInftyValueTransformer");
    registerTransformerOnce<VXFileURLValueTransformer>("VXFileURLValueTransformer");
    registerTransformerOnce<VXStatusNotInProgressValueTransformer>("VXStatusNotInProgressValueTransformer");
    registerTransformerOnce<VXNegateValueTransformer>("VXNegateValueTransformer");
}
