#pragma once

#include <QStringList>
#include <QVariantMap>

namespace QVXExtension {

// A new dictionary of the entries of those keys that the dictionary has.
QVariantMap dictionaryWidthKeys(const QVariantMap &dictionary, const QStringList &keys);

}  // namespace QVXExtension
