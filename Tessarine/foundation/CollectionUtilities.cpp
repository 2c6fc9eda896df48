#include "Tessarine/foundation/CollectionUtilities.h"

namespace Tessarine {

namespace {

// The value under the key as the type, or its "a;b" text read as two numbers, or none.
template <typename Pair>
std::optional<Pair> pairForKey(const QVariantMap& map, const QString& key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd())
        return std::nullopt;
    if (found->metaType() == QMetaType::fromType<Pair>())
        return found->value<Pair>();
    if (found->typeId() == QMetaType::QString) {
        const auto [first, second] = parseSemicolonPair(found->toString());
        return Pair(first, second);
    }
    return std::nullopt;
}

}  // namespace

QPointF pointForKey(const QVariantMap& map, const QString& key, const QPointF& defaultValue)
{
    return pairForKey<QPointF>(map, key).value_or(defaultValue);
}

QSizeF sizeForKey(const QVariantMap& map, const QString& key, const QSizeF& defaultValue)
{
    return pairForKey<QSizeF>(map, key).value_or(defaultValue);
}

QMap<QString, QString>& operator+=(QMap<QString, QString>& left, const QMap<QString, QString>& right)
{
    left = mergeIn(left, right);
    return left;
}

}  // namespace Tessarine
