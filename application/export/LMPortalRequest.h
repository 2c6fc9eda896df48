#pragma once

#include <QDBusConnection>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One request to a desktop portal. The method's return only says that the portal took the
// request; whether the desktop granted it comes later, as the Response signal of the request's
// own object. The request names that object beforehand (its "handle_token"), so the answer is
// heard even when it comes before the return.
class LMPortalRequest : public QObject {
    Q_OBJECT
public:
    // Answers 0 granted, 1 cancelled by the person, 2 refused or failed.
    static constexpr uint granted = 0;
    // The desktop's portal service and its object, which every portal interface is called on.
    static const QString service;
    static const QString path;

    // Calls the method with the arguments and the options (the last argument) and waits for the
    // answer, taking no input meanwhile; false with the reason when the call failed, the portal
    // refused, or no answer came within the deadline.
    static bool call(QDBusConnection bus, const QString &interface, const QString &method, QList<QVariant> arguments,
                     QVariantMap options, QString *error);

private slots:
    void response(uint code, const QVariantMap &results);

private:
    std::optional<uint> m_code;
    QEventLoop m_loop;
};
