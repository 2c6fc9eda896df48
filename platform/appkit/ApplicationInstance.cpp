#include "platform/appkit/ApplicationInstance.h"

#include "platform/foundation/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

namespace platform::appkit {

using foundation::Log;

namespace {

// How long a later start waits for the running program's answer: it may be busy for a while
// (a large export), and the person would rather wait than get a second program.
constexpr int answerTimeoutMilliseconds = 120000;
// A running program that is ending may still hold the name when a later start asks; each time
// the owner is found gone, the name is tried again.
constexpr int claimAttempts = 5;

// The freedesktop rule: the id's dots become slashes, dashes underscores.
QString objectPathFor(const QString &desktopId)
{
    QString path = QStringLiteral("/") + desktopId;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

}  // namespace

ApplicationInstance::ApplicationInstance(const QString &desktopId, QDBusConnection bus)
    : m_name(desktopId)
    , m_path(objectPathFor(desktopId))
    , m_bus(std::move(bus))
{
    m_interface.setReceiver([this](const QStringList &documents) { return receive(documents); });
}

ApplicationInstance::~ApplicationInstance()
{
    release();
}

ApplicationInstance::Start ApplicationInstance::claim(const QStringList &documents)
{
    if (!m_bus.isConnected()) {
        Log::info(QStringLiteral("no session bus: a later start opens a program of its own"));
        return Start::Alone;
    }
    // Exported before the name is taken: a start that finds the name taken calls at once.
    m_exported = m_bus.registerObject(m_path, &m_interface, QDBusConnection::ExportScriptableSlots);
    if (!m_exported)
        return Start::Alone;
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        if (m_bus.registerService(m_name)) {
            m_owner = true;
            return Start::Owner;
        }
        const HandOver result = handOver(documents);
        if (result == HandOver::OwnerGone)
            continue;
        release();
        return result == HandOver::Taken ? Start::HandedOver : Start::Unanswered;
    }
    release();
    Log::warning(QStringLiteral("could not reach the running program; this one runs by itself"));
    return Start::Alone;
}

ApplicationInstance::HandOver ApplicationInstance::handOver(const QStringList &documents)
{
    QDBusMessage call;
    if (documents.isEmpty()) {
        call = QDBusMessage::createMethodCall(m_name, m_path, ApplicationBusInterface::interfaceName,
                                              QStringLiteral("Activate"));
        call << QVariantMap();
    } else {
        QStringList uris;
        for (const QString &document : documents)
            uris.append(QUrl::fromLocalFile(document).toString(QUrl::FullyEncoded));
        call = QDBusMessage::createMethodCall(m_name, m_path, ApplicationBusInterface::interfaceName,
                                              QStringLiteral("Open"));
        call << uris << QVariantMap();
    }
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, answerTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOver::Taken;
    // The owner ended between our request for the name and the call: the name is free again.
    if (!m_bus.interface()->isServiceRegistered(m_name).value())
        return HandOver::OwnerGone;
    Log::error(QStringLiteral("the running program did not take the documents: %1").arg(reply.errorMessage()));
    return HandOver::Unanswered;
}

void ApplicationInstance::setReceiver(ApplicationBusInterface::Receiver receiver)
{
    m_receiver = std::move(receiver);
    const QList<QStringList> pending = std::exchange(m_pending, {});
    for (const QStringList &documents : pending)
        receive(documents);
}

bool ApplicationInstance::receive(const QStringList &documents)
{
    if (m_receiver)
        return m_receiver(documents);
    // Taken: the program, still starting, opens them once it can.
    m_pending.append(documents);
    return true;
}

void ApplicationInstance::release()
{
    if (m_owner)
        m_bus.unregisterService(m_name);
    if (m_exported)
        m_bus.unregisterObject(m_path);
    m_owner = m_exported = false;
    m_receiver = nullptr;
    m_pending.clear();
}

}  // namespace platform::appkit
