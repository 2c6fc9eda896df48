#pragma once

#include "Tessarine/foundation/CloudKeyValueStore.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform::foundation {
class DefaultsController;
class Notification;
class UserDefaults;
}  // namespace platform::foundation

namespace Tessarine {

// Defaults kept in a local domain (a group's suite, or the program's own) and mirrored in a cloud
// key-value store. Reads prefer the cloud store while cloud use is on and the store holds the
// key; writes always go to both. Everything registered through it is also kept, as one
// dictionary, under "AllDefaults"; keys changed in the cloud by other machines are copied into
// the local domain. Without a cloud store it is a plain facade over the local domain. Main
// thread only.
class VXCloudDefaults : public QObject {
    Q_OBJECT
public:
    // The group's suite name; set it before the first object is made (a later, different name is
    // logged and changes nothing for objects already made).
    static std::optional<QString> groupContainerName();
    static void setGroupContainerName(const std::optional<QString> &name);

    // Registers "UsesCloudDefaults" = true in the standard defaults on first use, then makes an
    // object with no cloud store (this system has none).
    static VXCloudDefaults &shared();

    // The store is not owned and must outlive the object.
    explicit VXCloudDefaults(CloudKeyValueStore *cloudStorage = nullptr);
    ~VXCloudDefaults() override;

    CloudKeyValueStore *cloudStorage() const { return m_cloudStorage; }
    platform::foundation::UserDefaults &userDefaults() const { return *m_userDefaults; }
    platform::foundation::DefaultsController &userDefaulsController() const { return *m_userDefaulsController; }
    // The registered defaults gathered so far, as kept under "AllDefaults".
    QVariantMap defaults() const { return m_defaults; }

    // Whether reads prefer the cloud store; read from "UsesCloudDefaults" of the standard
    // defaults at creation, changing it writes nothing.
    virtual bool isCloudDefaults() const { return m_isCloudDefaults; }
    virtual void setIsCloudDefaults(bool use) { m_isCloudDefaults = use; }
    // Whether "UsesCloudDefaults" has any value (a registered one counts).
    virtual bool wasSetup() const;
    // Whether the cloud store holds the key, whether cloud use is on or not.
    virtual bool hasCloudKey(const QString &key) const;

    virtual bool boolForKey(const QString &key) const;
    virtual qint64 intForKey(const QString &key) const;
    virtual double doubleForKey(const QString &key) const;
    // None when the value read is not text.
    virtual std::optional<QString> stringForKey(const QString &key) const;
    // None when the value read is not a date; a cloud value of another type does not fall back.
    virtual std::optional<QDateTime> dateForKey(const QString &key) const;
    virtual QVariant objectForKey(const QString &key) const;
    // The list whose every element is a T: the cloud's (with cloud use on), else the local one,
    // else empty.
    template <class T>
    QList<T> array(const QString &key) const
    {
        QList<T> result;
        for (const QVariant &element : arrayOfType(key, QMetaType::fromType<T>()))
            result.append(element.value<T>());
        return result;
    }

    // Writes locally and then to the cloud store; an invalid value removes the key.
    virtual void setObject(const QVariant &value, const QString &key);
    void set(const QVariant &value, const QString &key) { setObject(value, key); }
    virtual void setBool(bool value, const QString &key) { set(value, key); }
    virtual void removeObject(const QString &key);

    // Every local value (registered ones too) into the cloud store, and the other way round.
    virtual void copyToCloud();
    virtual void copyFromCloud();
    // Adds the entries to "AllDefaults" and registers these (only these) with the local domain.
    virtual void registerDefaults(const QVariantMap &defaults);

protected:
    // Copies the keys other machines changed into the local domain.
    virtual void cloudKeysDidChange(const platform::foundation::Notification &notification);

private:
    bool readsCloud(const QString &key) const;
    QVariantList arrayOfType(const QString &key, QMetaType type) const;

    CloudKeyValueStore *m_cloudStorage;
    std::unique_ptr<platform::foundation::UserDefaults> m_suite;  // when a group's suite is used
    platform::foundation::UserDefaults *m_userDefaults;
    std::unique_ptr<platform::foundation::DefaultsController> m_userDefaulsController;
    bool m_isCloudDefaults;
    QVariantMap m_defaults;
};

}  // namespace Tessarine
