/*
 * Keeps replacement texts in one table for the process and applies them before localisation.
 */
#include "library/resources/VXLocalizeHelper.h"

#include "library/resources/LocalizedText.h"

#include <QHash>

namespace {

QHash<QString, QString> &overrides()
{
    static QHash<QString, QString> table;
    return table;
}

}  // namespace

void VXLocalizeHelper::setLocalizedString(const std::optional<QString> &text, const QString &key)
{
    if (key.isNull())
        return;
    if (text)
        overrides().insert(key, *text);
    else
        overrides().remove(key);
}

QString VXLocalizeHelper::localizedString(const QString &key)
{
    // The override itself goes through localisation, so it may be a key too; without one, the key
    // stands in.
    return QVXExtension::localized(overrides().value(key, key));
}
