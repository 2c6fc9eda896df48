#include "library/foundation/VXViewClasses.h"

#include "library/foundation/VXDropView.h"
#include "library/foundation/VXImagePrintView.h"
#include "library/foundation/VXImageView.h"
#include "library/foundation/VXStackView.h"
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
