/*
 * Formats property lists for logs and reads texts out of them, testing the stored type so that no
 * number is converted to text.
 */
#include "Tessarine/expressions/PropertyListText.h"

#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/PropertyList.h"

namespace Tessarine {

using platform::foundation::PropertyList;

QString propertyListText(const QVariant& value)
{
    // The platform's one-line form, with the framework's own forms of texts and reals.
    return PropertyList::description(value, [](const QVariant& item) -> std::optional<QString> {
        if (item.typeId() == QMetaType::QString)
            return QLatin1Char('"') + item.toString() + QLatin1Char('"');
        if (PropertyList::isReal(item))
            return numberText(item.toDouble());
        // No value here leaves the item to the platform's own form.
        return std::nullopt;
    });
}

std::optional<QString> textEntry(const QVariantMap& dictionary, const QString& key)
{
    // A missing key gives an invalid variant, whose type is not text either, so it also yields
    // none.
    const QVariant entry = dictionary.value(key);
    if (entry.typeId() != QMetaType::QString)
        return std::nullopt;
    return entry.toString();
}

} // namespace Tessarine
