#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace Tessarine {

// A key-value store shared between the user's machines, as the cloud defaults need it: typed
// reads, writes, removal, the whole content, and a notification when other machines changed
// keys. This system has no such store of its own; a host (or a test) provides one.
class CloudKeyValueStore {
public:
    // Posted by the store (object: the store) when keys were changed elsewhere; the user
    // information holds the changed keys as a list of texts under changedKeysKey().
    static QString didChangeExternallyNotification() { return QStringLiteral("CloudKeyValueStoreDidChangeExternally"); }
    static QString changedKeysKey() { return QStringLiteral("ChangedKeys"); }

    virtual ~CloudKeyValueStore() = default;

    // The value of the key, an invalid value when there is none.
    virtual QVariant object(const QString &key) const = 0;
    virtual bool boolValue(const QString &key) const = 0;
    virtual qint64 longLongValue(const QString &key) const = 0;
    virtual double doubleValue(const QString &key) const = 0;
    // Empty when the value is not text.
    virtual QString string(const QString &key) const = 0;
    // Empty when the value is not a list.
    virtual QVariantList array(const QString &key) const = 0;
    // An invalid value removes the key.
    virtual void setObject(const QVariant &value, const QString &key) = 0;
    virtual void removeObject(const QString &key) = 0;
    virtual QVariantMap dictionaryRepresentation() const = 0;

    // The object the store's notifications name.
    platform::foundation::NotificationObject notificationObject() const { return static_cast<const void *>(this); }

protected:
    // Tells observers that other machines changed these keys.
    void postExternalChange(const QStringList &keys) const
    {
        platform::foundation::NotificationCenter::defaultCenter().post(
            didChangeExternallyNotification(), notificationObject(), {{changedKeysKey(), keys}});
    }
};

}  // namespace Tessarine
