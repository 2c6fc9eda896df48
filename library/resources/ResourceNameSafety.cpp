/*
 * Refuses resource names that are absolute or climb out of their folder, judging the text alone
 * without looking at the disk.
 */
#include "library/resources/ResourceNameSafety.h"

#include "platform/foundation/Log.h"

#include <QDir>

namespace ResourceNameSafety {

bool isContained(const QString &name)
{
    const bool absolute = QDir::isAbsolutePath(name);
    // Compares whole components, so "a..b" passes while "a/../b" is refused.
    const bool climbs = name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (absolute || climbs) {
        platform::foundation::Log::warning(
            QStringLiteral("resource name \"%1\" leaves its resource folder and is refused").arg(name));
        return false;
    }
    return true;
}

}  // namespace ResourceNameSafety
