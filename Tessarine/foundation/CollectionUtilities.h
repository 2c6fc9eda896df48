#pragma once

// Dictionary and list operations offered to the framework's users: merging into a copy, reading a
// point or size stored as a value or as "x;y" text, finding the key of a value, joining a list
// with additions and removals, and telling what was added to and removed from a list. All are
// pure functions of their arguments except `+=`, which changes its left operand. List membership
// is a linear search: these serve short lists.

#include "Tessarine/foundation/CollectionExtensions.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace Tessarine {

// Every entry of the map with every entry of the other set into it; the other's values win.
template <typename Map>
Map mergeIn(const Map& map, const Map& other)
{
    Map result = map;
    for (auto entry = other.cbegin(); entry != other.cend(); ++entry)
        result.insert(entry.key(), entry.value());
    return result;
}

template <typename Map>
Map adding(const Map& map, const typename Map::mapped_type& value, const typename Map::key_type& key)
{
    Map result = map;
    result.insert(key, value);
    return result;
}

// The value under the key when it is a point; else the "x;y" text under it; else the default.
QPointF pointForKey(const QVariantMap& map, const QString& key, const QPointF& defaultValue);
// The value under the key when it is a size; else the "width;height" text under it; else the default.
QSizeF sizeForKey(const QVariantMap& map, const QString& key, const QSizeF& defaultValue);

// The first key, in the map's order, whose value equals the argument; none when no value does.
template <typename Map>
std::optional<typename Map::key_type> keyForValue(const Map& map, const typename Map::mapped_type& value)
{
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        if (entry.value() == value)
            return entry.key();
    return std::nullopt;
}

// Sets every entry of the right operand into the left one; the right values win.
QMap<QString, QString>& operator+=(QMap<QString, QString>& left, const QMap<QString, QString>& right);

// Without a base: the list to add as it is, or an empty list. With one: the base without the
// removals (base order, its duplicates kept), then each addition not yet in the result.
template <typename T>
QList<T> join(const std::optional<QList<T>>& base, const std::optional<QList<T>>& add,
              const std::optional<QList<T>>& remove)
{
    if (!base)
        return add.value_or(QList<T>());
    const QList<T> kept = remove ? *base - *remove : *base;
    return add ? merged(kept, *add) : kept;
}

// (added, removed): the elements of the new list that the old one lacks, in the new list's order,
// and the elements of the old list that the new one lacks, in the old list's order; repeats are
// listed as often as they occur.
template <typename T>
std::pair<QList<T>, QList<T>> addedAndRemoved(const QList<T>& list, const QList<T>& compare)
{
    return {list - compare, compare - list};
}

}  // namespace Tessarine
