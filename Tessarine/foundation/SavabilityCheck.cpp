/*
 * Walks nested variants in two ways: the verify functions log a warning for each leaf that cannot
 * be stored, and the print functions write the leaves to standard output. Both recurse through a
 * per-value function that picks the container type and extends the path text at each level.
 * Nothing is returned to the caller, and a reported leaf does not stop the walk.
 */
#include "Tessarine/foundation/SavabilityCheck.h"

#include "Tessarine/foundation/CollectionExtensions.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <cstdio>

namespace Tessarine {

namespace {

bool isStorableLeaf(const QVariant& value)
{
    // Apart from isNumber(), types are matched by exact id, so a value that could merely be
    // converted to a text does not count as storable.
    const int type = value.typeId();
    return isNumber(value) || type == QMetaType::QString || type == QMetaType::Bool || type == QMetaType::QByteArray
        || type == QMetaType::QDateTime;
}

QString objectDescription(const QObject* object)
{
    return QStringLiteral("<%1: %2>").arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

void reportUnsavable(const QString& path, const QString& description, const QString& remark = QString())
{
    platform::foundation::Log::line(QStringLiteral("Cannot Save because \"") + path + QStringLiteral("\" = \"")
            + description + QLatin1Char('"') + remark,
        platform::foundation::Log::Level::Warning);
}

// Serves text and integer keys alike, since the key is turned into text through QVariant: prefix
// "root" and key 3 give "root -> 3". An empty map reports nothing.
template <typename Map>
void verifyEntries(const Map& map, const QString& prefix)
{
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        verifyValueSavebility(entry.value(), prefix + QStringLiteral(" -> ") + QVariant(entry.key()).toString());
}

void printLine(const QString& line)
{
    // Flushed after each line so that the output is visible at once, even if the process ends
    // abruptly later.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void printValue(const QVariant& value, const QString& path)
{
    // Only these two container types are descended into; another container, such as a hash, is
    // printed as a single leaf.
    if (value.typeId() == QMetaType::QVariantMap)
        print(value.toMap(), path);
    else if (value.typeId() == QMetaType::QVariantList)
        print(value.toList(), path);
    else
        printLine(path + QStringLiteral("(QVariant) ") + textForm(value));
}

} // namespace

void verifyValueSavebility(const QVariant& value, const QString& prefix)
{
    // The metatype is matched exactly, so each supported map type needs its own branch, including
    // the two integer key widths.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantMap>())
        return verifyEntries(value.toMap(), prefix);
    if (type == QMetaType::fromType<QVariantHash>())
        return verifyEntries(value.toHash(), prefix);
    if (type == QMetaType::fromType<QMap<qint64, QVariant>>())
        return verifyEntries(value.value<QMap<qint64, QVariant>>(), prefix);
    if (type == QMetaType::fromType<QMap<int, QVariant>>())
        return verifyEntries(value.value<QMap<int, QVariant>>(), prefix);
    if (type == QMetaType::fromType<QVariantList>())
        return verifySavebility(value.toList(), prefix);
    // Its elements can only be texts, so there is nothing to walk.
    if (type == QMetaType::fromType<QStringList>())
        return;
    if (isStorableLeaf(value))
        return;
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject* object = value.value<QObject*>();
        // Checked before the description, which reads the object's class through the pointer.
        if (!object)
            return reportUnsavable(prefix, QStringLiteral("nil"));
        return reportUnsavable(prefix, objectDescription(object),
            QStringLiteral(" (class ") + QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(')'));
    }
    // An invalid variant has no value to describe and is reported as "nil", like a null object
    // pointer.
    reportUnsavable(prefix, value.isValid() ? textForm(value) : QStringLiteral("nil"));
}

void verifySavebility(const QVariantMap& map, const QString& prefix) { verifyEntries(map, prefix); }

void verifySavebility(const QVariantList& list, const QString& prefix)
{
    for (qsizetype index = 0; index < list.size(); ++index)
        verifyValueSavebility(list.at(index), prefix + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
}

void print(const QVariantMap& map, const QString& prefix)
{
    // Levels are joined without a separator: prefix "root " with key "a" holding a list gives
    // "root a:[0]:" for its first element.
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        printValue(entry.value(), prefix + entry.key() + QLatin1Char(':'));
}

void print(const QVariantList& list, const QString& prefix)
{
    for (qsizetype index = 0; index < list.size(); ++index)
        printValue(list.at(index), prefix + QLatin1Char('[') + QString::number(index) + QStringLiteral("]:"));
}

} // namespace Tessarine
