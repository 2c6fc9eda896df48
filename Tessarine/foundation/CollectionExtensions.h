#pragma once

// Small generic operations on lists and maps: safe and circular indexing, merging, set-like
// difference, element-wise arithmetic, sums and a "x;y" number-pair reader. Indices count from 0.

#include "Tessarine/foundation/ScalarOperations.h"

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Tessarine {

inline constexpr qint64 kVXNotFound = -1;

template <typename T>
concept Addable = requires(T a, T b) { T{}; { a + b } -> std::convertible_to<T>; };
template <typename T>
concept Dividable = requires(T a, T b) { { a / b } -> std::convertible_to<T>; };
template <typename T>
concept Multiplyable = requires(T a, T b) { { a * b } -> std::convertible_to<T>; };

// Holds the queue of fonts to fetch; nothing in the framework fills it.
struct VXFontDownloader {
    QVariantList fontQueue;
};

// True for the whole and floating-point numbers a QVariant holds (booleans are no numbers).
bool isNumber(const QVariant& value);

// The value as the type asked for, without lossy conversion: numbers as numbers (a whole
// number from a double only when it is exact), texts as texts; none for anything else.
template <typename T>
std::optional<T> variantAs(const QVariant& value)
{
    const int type = value.typeId();
    if constexpr (std::is_same_v<T, bool>) {
        if (type == QMetaType::Bool)
            return value.toBool();
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (isNumber(value))
            return T(value.toDouble());
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (!isNumber(value))
            return std::nullopt;
        if (type == QMetaType::Double || type == QMetaType::Float) {
            const double number = value.toDouble();
            if (number != std::trunc(number) || !(number >= double(std::numeric_limits<T>::min()))
                || !(number < double(std::numeric_limits<T>::max())))
                return std::nullopt;
            return T(number);
        }
        bool fits = false;
        const qlonglong number = value.toLongLong(&fits);
        if (!fits || number < qlonglong(std::numeric_limits<T>::min())
            || (std::numeric_limits<T>::max() < std::numeric_limits<qlonglong>::max()
                && number > qlonglong(std::numeric_limits<T>::max())))
            return std::nullopt;
        return T(number);
    } else {
        if (value.metaType() == QMetaType::fromType<T>())
            return value.value<T>();
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> elementIfExists(const QList<T>& list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

template <typename T>
bool setIfExists(QList<T>& list, const T& element, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return false;
    list[index] = element;
    return true;
}

template <typename T>
std::optional<T> removeIfExists(QList<T>& list, qsizetype index)
{
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.takeAt(index);
}

template <typename T>
std::optional<T> popFirst(QList<T>& list)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.takeFirst();
}

template <typename T>
std::optional<T> objectAtIndex(const QVariantList& list, qsizetype index)
{
    const std::optional<QVariant> element = elementIfExists(list, index);
    if (!element)
        return std::nullopt;
    return variantAs<T>(*element);
}

// The element read as a C-locale number text (the whole text must be a number).
std::optional<double> doubleAtIndex(const QVariantList& list, qsizetype index);

template <typename T>
std::optional<T> middle(const QList<T>& list)
{
    return elementIfExists(list, list.size() / 2);
}

// The default text forms of elements.
QString textForm(const QString& text);
QString textForm(double number);
QString textForm(qint64 number);
QString textForm(int number);
QString textForm(const QVariant& value);

// Each element's text form followed by a line feed.
template <typename T>
QString rowsString(const QList<T>& list)
{
    QString rows;
    for (const T& element : list)
        rows += textForm(element) + QLatin1Char('\n');
    return rows;
}

template <typename T>
QList<T> shuffled(const QList<T>& list)
{
    QList<T> remaining = list;
    QList<T> result;
    result.reserve(list.size());
    while (!remaining.isEmpty())
        result.append(remaining.takeAt(qsizetype(QRandomGenerator::system()->generate() % quint32(remaining.size()))));
    return result;
}

// The number brought into 0..<count; 0 when count is not above 0.
qint64 wrappedIndex(qint64 index, qint64 count);

// The element and index one position back or on, circularly; none for an empty list or an
// index outside 0...count.
template <typename T>
std::optional<std::pair<T, qsizetype>> previousIndex(const QList<T>& list, qsizetype index)
{
    if (list.isEmpty() || index < 0 || index > list.size())
        return std::nullopt;
    const qsizetype previous = index == 0 ? list.size() - 1 : index - 1;
    return std::pair(list.at(previous), previous);
}

template <typename T>
std::optional<std::pair<T, qsizetype>> nextIndex(const QList<T>& list, qsizetype index)
{
    if (list.isEmpty() || index < 0)
        return std::nullopt;
    const qsizetype next = (index + 1) % list.size();
    return std::pair(list.at(next), next);
}

namespace detail {
// The positions of the circular run from..<to (to below from runs over the end).
inline QList<qsizetype> circularRun(qsizetype from, qsizetype to, qsizetype count)
{
    QList<qsizetype> run;
    if (to >= from) {
        for (qsizetype i = from; i < std::min(to, count); ++i)
            run << i;
    } else {
        for (qsizetype i = from; i < count; ++i)
            run << i;
        for (qsizetype i = 0; i < std::min(to, count); ++i)
            run << i;
    }
    return run;
}
} // namespace detail

template <typename T>
QList<T> arrayCircular(const QList<T>& list, qint64 fromIndex, qint64 toIndex)
{
    if (list.isEmpty())
        return {};
    QList<T> result;
    for (qsizetype position : detail::circularRun(wrappedIndex(fromIndex, list.size()), wrappedIndex(toIndex, list.size()), list.size()))
        result << list.at(position);
    return result;
}

// Returns the circular run from..<to (not wrapped) and removes it from the list except its first
// element, which stays in place.
template <typename T>
QList<T> circularRemoveFrom(QList<T>& list, qsizetype from, qsizetype to)
{
    if (from < 0 || to < 0)
        return {};
    const QList<qsizetype> run = detail::circularRun(std::min(from, list.size()), to, list.size());
    QList<T> result;
    for (qsizetype position : run)
        result << list.at(position);
    QList<qsizetype> doomed = run.mid(1);
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    for (qsizetype position : doomed)
        list.removeAt(position);
    return result;
}

// The list followed by each element of the other not yet in the result.
template <typename T>
QList<T> merged(const QList<T>& list, const QList<T>& other)
{
    QList<T> result = list;
    for (const T& element : other)
        if (!result.contains(element))
            result.append(element);
    return result;
}

template <typename T>
void merge(QList<T>& list, const QList<T>& other)
{
    for (const T& element : other)
        if (!list.contains(element))
            list.append(element);
}

template <typename T>
std::optional<T> removeElement(QList<T>& list, const T& element)
{
    const qsizetype index = list.indexOf(element);
    if (index < 0)
        return std::nullopt;
    return list.takeAt(index);
}

template <typename T>
void appendIfExisting(QList<T>& list, const std::optional<T>& element)
{
    if (element)
        list.append(*element);
}

template <typename T, typename Predicate>
qsizetype count(const QList<T>& list, Predicate predicate)
{
    return std::count_if(list.cbegin(), list.cend(), predicate);
}

template <typename T>
bool isAscending(const QList<T>& list)
{
    for (qsizetype i = 1; i < list.size(); ++i)
        if (list.at(i) < list.at(i - 1))
            return false;
    return true;
}

// The elements of the left list that do not occur in the right one (duplicates kept).
template <typename T>
QList<T> operator-(const QList<T>& left, const QList<T>& right)
{
    QList<T> result;
    for (const T& element : left)
        if (!right.contains(element))
            result.append(element);
    return result;
}

template <typename T>
QList<T>& operator-=(QList<T>& left, const QList<T>& right)
{
    left = left - right;
    return left;
}

template <Dividable T>
QList<T> operator/(const QList<T>& list, const T& value)
{
    QList<T> result;
    for (const T& element : list)
        result.append(element / value);
    return result;
}

template <Multiplyable T>
QList<T> operator*(const QList<T>& list, const T& value)
{
    QList<T> result;
    for (const T& element : list)
        result.append(element * value);
    return result;
}

template <Addable T>
T sum(const QList<T>& list)
{
    T total{};
    for (const T& element : list)
        total = total + element;
    return total;
}

// (value, none) when the map holds the key with a value of the default's type; otherwise
// (the default, the key), so that the caller learns which key was missing or of the wrong type.
template <typename T>
std::pair<T, std::optional<QString>> value(const QVariantMap& map, const QString& key, const T& defaultValue)
{
    const auto found = map.constFind(key);
    if (found != map.constEnd())
        if (const std::optional<T> converted = variantAs<T>(found.value()))
            return {*converted, std::nullopt};
    return {defaultValue, key};
}

// Two C-locale numbers separated by ";"; a missing or unreadable number is 0.
std::pair<double, double> parseSemicolonPair(const QString& text);
QPointF pointFromName(const QString& name);
QSizeF sizeFromName(const QString& name);

} // namespace Tessarine
