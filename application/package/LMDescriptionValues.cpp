/*
 * Reads typed values out of a description map whose contents may be missing or of the wrong kind.
 * The single-value readers pass a kind test to checked, and the list readers filter through
 * checkedEntries, so a bad value costs a log warning and an empty result rather than a failed
 * load. Only problemWith judges the description as a whole, returning a sentence for the first
 * damaged part it finds. No state is kept between calls, so the readers can be called in any
 * order.
 */
#include "application/package/LMDescriptionValues.h"

#include "Tessarine/foundation/CollectionExtensions.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

using platform::foundation::Log;

namespace LMDescriptionValues {

namespace {

using Tessarine::isNumber;

// Tells 2 from 2.0 by stored type, not by value: a whole number held as a double is no integer
// here.
bool isInteger(const QVariant &value)
{
    return isNumber(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

void warnOfKind(const QString &key, const QVariant &value)
{
    // Both texts go into one arg call, so a key that itself contains "%2" is not filled in by the
    // second.
    Log::warning(QStringLiteral("Description value \"%1\" of kind %2 is ignored")
                     .arg(key, value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("none")));
}

bool isListOfDictionaries(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList entries = value.toList();
    // An empty list passes, since all_of holds for no entries.
    return std::all_of(entries.begin(), entries.end(),
                       [](const QVariant &entry) { return entry.typeId() == QMetaType::QVariantMap; });
}

// The value under the key when it is of the accepted kind; none when missing, and none with a
// warning when of another kind.
std::optional<QVariant> checked(const QVariantMap &description, const QString &key, bool (*accepted)(const QVariant &))
{
    const auto found = description.constFind(key);
    if (found == description.constEnd())
        return std::nullopt;
    if (accepted(*found))
        return *found;
    warnOfKind(key, *found);
    return std::nullopt;
}

// The entries of the kind in the list under the key; others are left out with a warning.
QVariantList checkedEntries(const QVariantMap &description, const QString &key, QMetaType::Type kind)
{
    QVariantList result;
    const QVariant value = description.value(key);
    // A key that is present but holds an invalid value counts as missing here, without the warning
    // that checked would give.
    if (!value.isValid())
        return result;
    // A QStringList is let through because toList turns it into string entries; when dictionaries
    // are wanted, each of those strings is then warned about and dropped.
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList) {
        warnOfKind(key, value);
        return result;
    }
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() == kind)
            result.append(entry);
        else
            warnOfKind(key, entry);
    }
    return result;
}

}  // namespace

std::optional<QString> problemWith(const QVariantMap &description)
{
    const QString placeholders = QStringLiteral("Placeholders");
    const QString canvas = QStringLiteral("CanvasSetting");
    // A missing key is no problem; only a present value of the wrong shape is. One entry that is
    // not a dictionary condemns the whole list, whereas dictionaries() would just skip it.
    if (description.contains(placeholders) && !isListOfDictionaries(description.value(placeholders)))
        return QStringLiteral("Its list of placeholders is damaged.");
    if (description.contains(canvas) && description.value(canvas).typeId() != QMetaType::QVariantMap)
        return QStringLiteral("Its canvas settings are damaged.");
    return std::nullopt;
}

std::optional<bool> flag(const QVariantMap &description, const QString &key)
{
    const auto value = checked(description, key, [](const QVariant &found) { return found.typeId() == QMetaType::Bool; });
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<double> number(const QVariantMap &description, const QString &key)
{
    // Integers are accepted and widened to double. NaN and infinity are refused like a wrong kind,
    // so callers can calculate with the result.
    const auto value = checked(description, key,
                               [](const QVariant &found) { return isNumber(found) && std::isfinite(found.toDouble()); });
    return value ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<QVariantMap> dictionary(const QVariantMap &description, const QString &key)
{
    const auto value = checked(description, key, [](const QVariant &found) { return found.typeId() == QMetaType::QVariantMap; });
    return value ? std::optional<QVariantMap>(value->toMap()) : std::nullopt;
}

std::optional<QString> text(const QVariantMap &description, const QString &key)
{
    const auto value = checked(description, key, [](const QVariant &found) { return found.typeId() == QMetaType::QString; });
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

QList<QVariantMap> dictionaries(const QVariantMap &description, const QString &key)
{
    QList<QVariantMap> result;
    for (const QVariant &entry : checkedEntries(description, key, QMetaType::QVariantMap))
        result.append(entry.toMap());
    return result;
}

QStringList texts(const QVariantMap &description, const QString &key)
{
    QStringList result;
    for (const QVariant &entry : checkedEntries(description, key, QMetaType::QString))
        result.append(entry.toString());
    return result;
}

// The value is either a dictionary, which fills description, or an integer, which fills index;
// otherwise the holder comes back as constructed. With holderCount 3, 0 to 2 are taken, while 3
// and -1 are logged as naming no holder. The range is tested in 64 bits before the cast to int, so
// 4294967297 is refused instead of being cut down to 1.
DefaultHolder defaultHolder(const QVariantMap &description, const QString &key, int holderCount)
{
    DefaultHolder holder;
    const auto found = description.constFind(key);
    if (found == description.constEnd())
        return holder;
    if (found->typeId() == QMetaType::QVariantMap) {
        holder.description = found->toMap();
    } else if (isInteger(*found) && found->toLongLong() >= 0 && found->toLongLong() < holderCount) {
        holder.index = static_cast<int>(found->toLongLong());
    } else if (isInteger(*found)) {
        Log::warning(QStringLiteral("Default holder index %1 under \"%2\" names no holder of %3")
                         .arg(found->toString(), key)
                         .arg(holderCount));
    } else {
        warnOfKind(key, *found);
    }
    return holder;
}

}  // namespace LMDescriptionValues
