/*
 * Copies the requested entries that exist into a new map. Missing keys are skipped rather than
 * added with an invalid value, and repeated keys have no further effect.
 */
#include "library/resources/DictionaryKeySubset.h"

namespace QVXExtension {

QVariantMap dictionaryWidthKeys(const QVariantMap &dictionary, const QStringList &keys)
{
    QVariantMap picked;
    for (const QString &key : keys) {
        const auto entry = dictionary.constFind(key);
        if (entry != dictionary.constEnd())
            picked.insert(key, entry.value());
    }
    return picked;
}

}  // namespace QVXExtension
