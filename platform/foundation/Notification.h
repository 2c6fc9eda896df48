#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <cstddef>

namespace platform::foundation {

// What a notification is about, or which poster an observer listens to. Any object's address
// serves as its identity; a QObject is also kept weakly so that observers can reach it. The
// identity is the pointer as given, so poster and observer name an object through the same type.
// A QObject whose QObject destructor has begun (inside its destroyed signal) cannot be kept
// weakly: name it by its address, static_cast<const void *>(object).
class NotificationObject {
public:
    NotificationObject() = default;
    NotificationObject(std::nullptr_t) {}
    NotificationObject(const void *identity) : m_identity(identity) {}
    NotificationObject(const QObject *object) : m_identity(object), m_qobject(const_cast<QObject *>(object)) {}

    const void *identity() const { return m_identity; }
    // The QObject it was made from, while that object lives; null otherwise.
    QObject *qobject() const { return m_qobject.data(); }
    bool isNull() const { return m_identity == nullptr; }

private:
    const void *m_identity = nullptr;
    QPointer<QObject> m_qobject;
};

// A named message with the object it is about and a dictionary of details.
class Notification {
public:
    Notification(QString name, NotificationObject object = {}, QVariantMap userInfo = {})
        : m_name(std::move(name)), m_object(std::move(object)), m_userInfo(std::move(userInfo))
    {
    }

    const QString &name() const { return m_name; }
    const void *object() const { return m_object.identity(); }
    QObject *qobject() const { return m_object.qobject(); }
    const QVariantMap &userInfo() const { return m_userInfo; }

private:
    QString m_name;
    NotificationObject m_object;
    QVariantMap m_userInfo;
};

}  // namespace platform::foundation
