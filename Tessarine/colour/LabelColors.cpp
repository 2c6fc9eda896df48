#include "Tessarine/colour/LabelColors.h"

#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"

namespace Tessarine::LabelColors {

platform::foundation::Color secondary(const QWidget &widget)
{
    return platform::appkit::SystemColors::named(QStringLiteral("secondaryLabelColor"),
                                                 platform::appkit::ViewAppearance::effective(widget));
}

platform::foundation::Color tertiary(const QWidget &widget)
{
    return platform::appkit::SystemColors::named(QStringLiteral("tertiaryLabelColor"),
                                                 platform::appkit::ViewAppearance::effective(widget));
}

}  // namespace Tessarine::LabelColors
