/*
 * Registers four view classes under the names by which interface files ask for them. The stack
 * view needs a factory of its own, because its constructor's second argument would otherwise
 * default to a visible shadow strip.
 */
#include "library/browsers/VXViewClasses.h"

#include "library/browsers/VXDropView.h"
#include "library/browsers/VXImagePrintView.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXStackView.h"
#include "platform/appkit/InterfaceLoader.h"

void registerFoundationViewClasses()
{
    using platform::appkit::InterfaceLoader;
    InterfaceLoader::registerClass<VXImageView>(QStringLiteral("VXImageView"));
    InterfaceLoader::registerClass<VXDropView>(QStringLiteral("VXDropView"));
    InterfaceLoader::registerClass<VXImagePrintView>(QStringLiteral("VXImagePrintView"));
    // A pile loaded from a file keeps its shadow strip hidden until asked.
    InterfaceLoader::registerClass(QStringLiteral("VXStackView"),
                                   [](QWidget *parent) -> QWidget * { return new VXStackView(parent, false); });
}
