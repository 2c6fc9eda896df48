/*
 * Keeps settings in two layers: a stored map, read from and written to a property list file, and
 * registered defaults that show through where nothing is stored. The typed getters fetch the
 * effective value and convert it by their own rules. Setters change the stored map, mark it dirty
 * and queue one save, so a burst of changes ends in a single write; the destructor saves what is
 * left. One mutex guards the maps, the save flags and the observer list, and the setters release
 * it before observers are told, so that these may use the defaults themselves.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace platform::foundation {

namespace {

// Suite names come from code, but they become file names: keep them to one plain name.
QString safeFileName(const QString &domain)
{
    QString name = domain;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_')).remove(QChar(u'\0'));
    // The prefix avoids a nameless or hidden file and a relative path: "../x" first becomes ".._x"
    // and then "_.._x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString standardDomain()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorvanta") : name;
}

// Converts towards zero, so -2.9 gives -2. Casting NaN or a value outside the range of qint64 is
// undefined in C++, so those cases are settled before the cast.
qint64 clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal has no exact double and rounds up to 2^63, the first value that does not fit;
    // hence the comparison includes equality.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// The leading number of a text ("12px" → 12), as the platform's numeric text readers take it.
std::optional<double> leadingNumber(const QString &text)
{
    // An exponent is taken only when digits follow it: "1e" gives 1, "1.5e3x" gives 1500, ".5kg"
    // gives 0.5, and "abc" gives no number.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// Skips white space, one sign and leading zeros, then decides on the next character alone. "YES",
// "true" and " +007" are true; "no", "0" and "0.5" are false, the last because a point follows the
// zero.
bool boolFromText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

}  // namespace

UserDefaults &UserDefaults::standard()
{
    // The domain is fixed on first use, so an application name set later does not change the file.
    static UserDefaults defaults(standardDomain());
    return defaults;
}

UserDefaults::UserDefaults(const QString &suiteName) : m_domain(suiteName)
{
    // The generic location is shared between applications, so the file name alone tells the
    // domains in this folder apart.
    m_filePath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorvanta/")
        + safeFileName(suiteName) + QStringLiteral(".plist");
    load();
}

UserDefaults::~UserDefaults() { synchronize(); }

// Runs in the constructor, before the object can be shared, and so takes no lock. A missing file
// is a normal first start and is not logged.
void UserDefaults::load()
{
    if (!QFileInfo::exists(m_filePath))
        return;
    QString error;
    const std::optional<QVariant> value = PropertyList::readFile(m_filePath, &error);
    if (!value)
        Log::warning(QStringLiteral("user defaults start empty, the file is unreadable: ") + error);
    else if (value->typeId() != QMetaType::QVariantMap)
        Log::warning(QStringLiteral("user defaults start empty, %1 holds no dictionary").arg(m_filePath));
    else
        m_stored = value->toMap();
}

// The caller holds m_mutex. A stored value wins over a registered one, and a key in neither map
// gives an invalid QVariant.
QVariant UserDefaults::effectiveValue(const QString &key) const
{
    const auto stored = m_stored.constFind(key);
    return stored != m_stored.constEnd() ? *stored : m_registered.value(key);
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    std::vector<Change> changes;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
            const QVariant old = effectiveValue(it.key());
            m_registered.insert(it.key(), it.value());
            // Asked again because a stored value hides the default: with 5 stored, changing the
            // default from 1 to 2 gives 5 both times and no change is reported. Defaults are not
            // part of the file, so nothing is marked dirty.
            const QVariant now = effectiveValue(it.key());
            if (old != now)
                changes.push_back({it.key(), {old, now}});
        }
    }
    notify(changes);
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return effectiveValue(key);
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A number is true whenever it is not zero, so 0.5 is true here although the text "0.5" is
    // not.
    if (PropertyList::isNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString)
        return boolFromText(value.toString());
    return false;
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    // Only reals need the clamp. Integers skip the detour through double, which holds whole
    // numbers exactly only up to 2^53.
    if (PropertyList::isReal(value))
        return clampedInteger(value.toDouble());
    if (PropertyList::isNumber(value))
        return value.toLongLong();
    // Text is read as a real first and then cut, so "12.7px" gives 12; text without a leading
    // number gives 0.
    if (value.typeId() == QMetaType::QString)
        return clampedInteger(leadingNumber(value.toString()).value_or(0.0));
    return 0;
}

double UserDefaults::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (PropertyList::isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return leadingNumber(value.toString()).value_or(0.0);
    return 0.0;
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Gives digits, not words, which the numeric getters can read back from text.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1" and not a long
    // tail.
    if (PropertyList::isReal(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (PropertyList::isNumber(value))
        return value.toString();
    return QString();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // Values are kept with the type they were given, so both list types can turn up here.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    return {};
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    QStringList strings;
    for (const QVariant &element : arrayForKey(key)) {
        // All or nothing: a list of "a" and 3 gives an empty list, not one holding just "a".
        if (element.typeId() != QMetaType::QString)
            return {};
        strings.append(element.toString());
    }
    return strings;
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash)
        return value.toMap();
    return {};
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    QString error;
    // A trial run whose output is dropped. synchronize() writes the whole map at once, so a value
    // that cannot be written is refused before it gets in.
    if (!PropertyList::write(value, PropertyList::Format::Xml, &error)) {
        Log::warning(QStringLiteral("user default \"%1\" not set: %2").arg(key, error));
        return;
    }
    std::vector<Change> changes;
    {
        QMutexLocker locker(&m_mutex);
        const QVariant old = effectiveValue(key);
        m_stored.insert(key, value);
        m_dirty = true;
        // Storing a value equal to the registered default still marks the map for saving, but the
        // effective value is the same and no observer is told.
        if (old != value)
            changes.push_back({key, {old, value}});
        scheduleSave();
    }
    notify(changes);
}

void UserDefaults::removeObject(const QString &key)
{
    std::vector<Change> changes;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_stored.contains(key))
            return;
        const QVariant old = effectiveValue(key);
        m_stored.remove(key);
        m_dirty = true;
        // The registered default may show through again: with 5 stored over a default of 1,
        // observers get 5 as old and 1 as new. Without a default the new value is invalid.
        const QVariant now = effectiveValue(key);
        if (old != now)
            changes.push_back({key, {old, now}});
        scheduleSave();
    }
    notify(changes);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&m_mutex);
    // Stored values overwrite the defaults, the same precedence as in effectiveValue().
    QVariantMap all = m_registered;
    for (auto it = m_stored.constBegin(); it != m_stored.constEnd(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

// The caller holds m_mutex. The first change queues a save for the event loop of m_saveContext's
// thread; changes made before it runs find the flag set and go out in the same write.
void UserDefaults::scheduleSave()
{
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    QMetaObject::invokeMethod(&m_saveContext, [this] { synchronize(); }, Qt::QueuedConnection);
}

bool UserDefaults::synchronize()
{
    QMutexLocker locker(&m_mutex);
    // Cleared on each path, also before a failed write, so that the next change can queue a save
    // again.
    m_saveScheduled = false;
    if (!m_dirty)
        return true;
    QString error;
    // The lock is held through the write, so no change can slip in between writing the map and
    // clearing m_dirty.
    const bool saved = QDir().mkpath(QFileInfo(m_filePath).path())
        && PropertyList::writeFile(m_filePath, m_stored, PropertyList::Format::Xml, &error);
    // m_dirty stays set on failure, so the next change, a direct call or the destructor tries
    // again. When mkpath() fails, writeFile() is not reached and the error text is empty, hence
    // the substitute message.
    if (!saved) {
        Log::warning(QStringLiteral("user defaults not saved: ")
                     + (error.isEmpty() ? QStringLiteral("cannot create the folder of ") + m_filePath : error));
        return false;
    }
    m_dirty = false;
    return true;
}

int UserDefaults::addObserver(const QString &key, Observer observer)
{
    QMutexLocker locker(&m_mutex);
    const int id = m_nextObserverId++;
    // Shared, so that the copies notify() takes keep the callable alive even when an observer
    // removes itself during its own call.
    m_observers.push_back({id, key, std::make_shared<Observer>(std::move(observer))});
    return id;
}

void UserDefaults::removeObserver(int id)
{
    QMutexLocker locker(&m_mutex);
    std::erase_if(m_observers, [id](const ObserverEntry &entry) { return entry.id == id; });
}

// Called without m_mutex held, as it locks for itself and runs the callbacks unlocked.
void UserDefaults::notify(const std::vector<Change> &changes)
{
    for (const Change &change : changes) {
        // A copy, because callbacks may add or remove observers. One added during a call does not
        // hear of the change being delivered.
        std::vector<ObserverEntry> interested;
        {
            QMutexLocker locker(&m_mutex);
            for (const ObserverEntry &entry : m_observers) {
                if (entry.key == change.first)
                    interested.push_back(entry);
            }
        }
        for (const ObserverEntry &entry : interested) {
            // An earlier observer may have removed this one.
            bool stillObserving = false;
            {
                QMutexLocker locker(&m_mutex);
                stillObserving = std::any_of(m_observers.begin(), m_observers.end(),
                                             [&](const ObserverEntry &other) { return other.id == entry.id; });
            }
            // The values are those captured at the change, even if an earlier observer has set the
            // key again since.
            if (stillObserving)
                (*entry.callback)(change.second.first, change.second.second);
        }
    }
}

}  // namespace platform::foundation
