#include "library/foundation/InterfaceKitClasses.h"

#include "library/foundation/VX3PartImageView.h"
#include "library/foundation/VXAlphaColorWell.h"
#include "library/foundation/VXArrowView.h"
#include "library/foundation/VXBasicListEntryView.h"
#include "library/foundation/VXBoxView.h"
#include "library/foundation/VXButton.h"
#include "library/foundation/VXClassicGradientPicker.h"
#include "library/foundation/VXColorView.h"
#include "library/foundation/VXColumnView.h"
#include "library/foundation/VXDragButton.h"
#include "library/foundation/VXFileURLValueTransformer.h"
#include "library/foundation/VXFittedTextCell.h"
#include "library/foundation/VXFontTextCell.h"
#include "library/foundation/VXGlassView.h"
#include "library/foundation/VXHoverSupportView.h"
#include "library/foundation/VXInfoHoverButton.h"
#include "library/foundation/VXLabel.h"
#include "library/foundation/VXLanguagePopUpButton.h"
#include "library/foundation/VXLayoutTranslationView.h"
#include "library/foundation/VXLeanientNumberFormatter.h"
#include "library/foundation/VXNegateValueTransformer.h"
#include "library/foundation/VXOpenableListEntryView.h"
#include "library/foundation/VXOverlayScrollView.h"
#include "library/foundation/VXNonNil1NumberValueTransformer.h"
#include "library/foundation/VXNonNilInftyValueTransformer.h"
#include "library/foundation/VXNonNilNumberValueTransformer.h"
#include "library/foundation/VXLineView.h"
#include "library/foundation/VXPatternView.h"
#include "library/foundation/VXPointingView.h"
#include "library/foundation/VXListView.h"
#include "library/foundation/VXPopupButton.h"
#include "library/foundation/VXProgressTextCell.h"
#include "library/foundation/VXResizeView.h"
#include "library/foundation/VXRotationView.h"
#include "library/foundation/VXRowView.h"
#include "library/foundation/VXRoundedRect.h"
#include "library/foundation/VXScroller.h"
#include "library/foundation/VXSegmentedControl.h"
#include "library/foundation/VXShadowedScrollView.h"
#include "library/foundation/VXShapedBox.h"
#include "library/foundation/VXSimpleColorWell.h"
#include "library/foundation/VXSlider.h"
#include "library/foundation/VXStatusNotInProgressValueTransformer.h"
#include "library/foundation/VXSymbolButton.h"
#include "library/foundation/VXTabView.h"
#include "library/foundation/VXTableRowView.h"
#include "library/foundation/VXTableView.h"
#include "library/foundation/VXTestView.h"
#include "library/foundation/VXTextField.h"
#include "library/foundation/VXToolBarButton.h"
#include "library/foundation/VXToolBarView.h"
#include "library/foundation/VXTranslatingSegmentedControl.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ValueTransformer.h"

namespace {

template <typename WidgetClass> void registerOnce(const char *name)
{
    const QString className = QString::fromLatin1(name);
    if (!platform::appkit::InterfaceLoader::isRegistered(className))
        platform::appkit::InterfaceLoader::registerClass<WidgetClass>(className);
}

template <typename TransformerClass> void registerTransformerOnce(const char *name)
{
    const QString transformerName = QString::fromLatin1(name);
    if (!platform::appkit::ValueTransformer::valueTransformerForName(transformerName))
        platform::appkit::ValueTransformer::setValueTransformer(transformerName, std::make_shared<TransformerClass>());
}

}  // namespace

void registerInterfaceKitClasses()
{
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
    platform::controls::Cell::registerClass<VXFittedTextCell>(QStringLiteral("VXFittedTextCell"));
    platform::controls::Cell::registerClass<VXFontTextCell>(QStringLiteral("VXFontTextCell"));
    // Bindings in interface files name these by class name.
    registerTransformerOnce<VXNonNilNumberValueTransformer>("VXNonNilNumberValueTransformer");
    registerTransformerOnce<VXNonNil1NumberValueTransformer>("VXNonNil1NumberValueTransformer");
    registerTransformerOnce<VXNonNilInftyValueTransformer>("VXNonNilInftyValueTransformer");
    registerTransformerOnce<VXFileURLValueTransformer>("VXFileURLValueTransformer");
    registerTransformerOnce<VXStatusNotInProgressValueTransformer>("VXStatusNotInProgressValueTransformer");
    registerTransformerOnce<VXNegateValueTransformer>("VXNegateValueTransformer");
}
