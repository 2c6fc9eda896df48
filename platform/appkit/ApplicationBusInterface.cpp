#include "platform/appkit/ApplicationBusInterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QUrl>

#include <unistd.h>

namespace platform::appkit {

bool ApplicationBusInterface::callerIsThisUser()
{
    // The session bus is this user's already; asking the bus for the caller's user keeps it so
    // on a bus that lets others in.
    QDBusConnectionInterface *bus = connection().interface();
    const QDBusReply<uint> caller = bus ? bus->serviceUid(message().service()) : QDBusReply<uint>();
    if (caller.isValid() && caller.value() == ::getuid())
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only this user's programs may ask"));
    return false;
}

void ApplicationBusInterface::Activate(const QVariantMap &)
{
    if (callerIsThisUser())
        receive({});
}

void ApplicationBusInterface::Open(const QStringList &uris, const QVariantMap &)
{
    if (!callerIsThisUser())
        return;
    QStringList documents;
    for (const QString &uri : uris) {
        const QUrl url(uri, QUrl::StrictMode);
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("not a local file: %1").arg(uri));
            return;
        }
        documents.append(QDir::cleanPath(path));
    }
    receive(documents);
}

void ApplicationBusInterface::receive(const QStringList &documents)
{
    if (m_receiver && !m_receiver(documents))
        sendErrorReply(QDBusError::Failed, QStringLiteral("the program could not open every document"));
}

void ApplicationBusInterface::ActivateAction(const QString &actionName, const QVariantList &, const QVariantMap &)
{
    if (callerIsThisUser())
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("no action %1").arg(actionName));
}

}  // namespace platform::appkit
