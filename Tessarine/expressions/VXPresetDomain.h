#pragma once

#include <QString>

namespace Tessarine {

// Where a preset comes from: shipped presets have names that are keys of the program's
// translations, the user's are shown as they are.
enum class VXPresetDomain : int { system = 0, user = 1 };

// 0 is the shipped domain, every other number the user's.
VXPresetDomain presetDomainFromRawValue(qint64 rawValue);
// The name translated for shipped presets, unchanged for the user's.
QString presetTitle(VXPresetDomain domain, const QString& name);

} // namespace Tessarine
