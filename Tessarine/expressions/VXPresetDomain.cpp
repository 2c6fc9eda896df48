/*
 * Maps raw numbers to preset domains and picks the title to show, looking up translations only for
 * shipped presets.
 */
#include "Tessarine/expressions/VXPresetDomain.h"

#include "Tessarine/foundation/LocalizedText.h"

namespace Tessarine {

VXPresetDomain presetDomainFromRawValue(qint64 rawValue)
{
    return rawValue == 0 ? VXPresetDomain::system : VXPresetDomain::user;
}

QString presetTitle(VXPresetDomain domain, const QString& name)
{
    return domain == VXPresetDomain::system ? localized(name) : name;
}

} // namespace Tessarine
