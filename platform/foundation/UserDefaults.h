#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::foundation {

// Settings of one domain: values set by the program, kept in an XML property list under the
// user's configuration folder ("<XDG config>/Quorvanta/<domain>.plist"), over registered
// defaults that are never written. The file is read once, when the domain is first used;
// changes are saved together on the next pass of the event loop, at synchronize() and when
// the object goes away, each time atomically. A missing or broken file starts the domain
// empty (a broken one is logged); a failed save is logged and retried on the next change.
//
// Typed getters convert as the platform does: boolForKey reads numbers (non-zero) and text
// ("YES", "true", or starting with a non-zero digit); integerForKey and doubleForKey read
// numbers, booleans and numeric text; stringForKey reads text and numbers; a missing or
// unconvertible value gives false, 0, an empty string or an empty container.
//
// Observers of a key hear (old value, new value) whenever the value seen through objectForKey
// changes, on the thread that made the change. Safe to use from several threads.
class UserDefaults {
public:
    using Observer = std::function<void(const QVariant &oldValue, const QVariant &newValue)>;

    // The program's domain (named after the application).
    static UserDefaults &standard();

    // A suite: a domain of its own name, e.g. shared by a group of programs.
    explicit UserDefaults(const QString &suiteName);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QString domain() const { return m_domain; }
    QString filePath() const { return m_filePath; }

    // Merged into the registered defaults (a later registration of a key wins).
    void registerDefaults(const QVariantMap &defaults);

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    // Empty unless every element is text.
    QStringList stringArrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;

    // An invalid value removes the key. A value with no property-list form is refused with a
    // warning, so it can never make the file unwritable.
    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key) { setObject(value, key); }
    void setInteger(qint64 value, const QString &key) { setObject(value, key); }
    void setDouble(double value, const QString &key) { setObject(value, key); }
    void removeObject(const QString &key);

    // Registered defaults overlaid with the stored values.
    QVariantMap dictionaryRepresentation() const;

    // Writes pending changes now; false when the file could not be written.
    bool synchronize();

    // Returns an id for removeObserver.
    int addObserver(const QString &key, Observer observer);
    void removeObserver(int id);

private:
    struct ObserverEntry {
        int id;
        QString key;
        std::shared_ptr<Observer> callback;
    };
    using Change = std::pair<QString, std::pair<QVariant, QVariant>>;

    void load();
    void scheduleSave();
    void notify(const std::vector<Change> &changes);
    QVariant effectiveValue(const QString &key) const;  // caller holds m_mutex

    QString m_domain;
    QString m_filePath;
    mutable QMutex m_mutex;
    QVariantMap m_registered;
    QVariantMap m_stored;
    bool m_dirty = false;
    bool m_saveScheduled = false;
    std::vector<ObserverEntry> m_observers;
    int m_nextObserverId = 1;
    QObject m_saveContext;  // ends the pending save when this object goes away
};

}  // namespace platform::foundation
