#include "Tessarine/foundation/SystemColor.h"

#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

namespace Tessarine {

QColor systemColor(const QWidget &widget, const QString &name)
{
    using platform::appkit::ViewAppearance;
    return platform::imaging::toQColor(platform::appkit::SystemColors::named(name, ViewAppearance::effective(widget)));
}

}  // namespace Tessarine
