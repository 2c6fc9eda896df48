/*
 * Sends one request to the desktop portal over D-Bus and turns its asynchronous answer into an
 * ordinary return value. call() works out the object path the answer will come from, subscribes to
 * it, sends the method call and then waits in a nested event loop. response() stores the code and
 * ends that loop, after which call() maps the code to true, or to false with a message. The
 * subscription must stand before the message goes out, or a quick answer would be lost.
 */
#include "application/export/LMPortalRequest.h"

#include "platform/foundation/ErrorText.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

#include <atomic>

using platform::foundation::setError;

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal shows nothing the person must answer for our requests: an answer is quick.
constexpr int answerDeadline = 20000;

}  // namespace

const QString LMPortalRequest::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString LMPortalRequest::path = QStringLiteral("/org/freedesktop/portal/desktop");

bool LMPortalRequest::call(QDBusConnection bus, const QString &interface, const QString &method, QList<QVariant> arguments,
                           QVariantMap options, QString *error)
{
    static std::atomic<int> counter{0};
    const QString token = QStringLiteral("quorvanta%1").arg(++counter);
    // The request's object path, as the portal makes it from the caller's name and the token.
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    // For a caller named ":1.42" making its first request this gives
    // "/org/freedesktop/portal/desktop/request/1_42/quorvanta1": the colon is cut off and the dot
    // becomes an underscore.
    QString requestPath = QStringLiteral("%1/request/%2/%3").arg(path, sender, token);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);

    LMPortalRequest request;
    const char *slot = SLOT(response(uint, QVariantMap));
    bus.connect(service, requestPath, requestInterface, QStringLiteral("Response"), &request, slot);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        bus.disconnect(service, requestPath, requestInterface, QStringLiteral("Response"), &request, slot);
        setError(error, reply.errorMessage());
        return false;
    }
    // A portal older than the token names its own object.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != requestPath) {
        bus.disconnect(service, requestPath, requestInterface, QStringLiteral("Response"), &request, slot);
        requestPath = handle;
        bus.connect(service, requestPath, requestInterface, QStringLiteral("Response"), &request, slot);
    }
    // An answer that is already in must skip the loop: quit() has no effect before exec(), so the
    // wait would last the whole deadline.
    if (!request.m_code) {
        // The loop is the timer's context object, so a timer still pending when call() returns
        // ends with the request.
        QTimer::singleShot(answerDeadline, &request.m_loop, &QEventLoop::quit);
        request.m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bus.disconnect(service, requestPath, requestInterface, QStringLiteral("Response"), &request, slot);
    if (!request.m_code) {
        setError(error, QStringLiteral("The desktop did not answer."));
        return false;
    }
    if (*request.m_code == granted)
        return true;
    setError(error, *request.m_code == 1 ? QStringLiteral("The change was cancelled.")
                                         : QStringLiteral("The desktop refused the change."));
    return false;
}

void LMPortalRequest::response(uint code, const QVariantMap &)
{
    // The optional keeps code 0, which means granted, apart from no answer at all.
    m_code = code;
    m_loop.quit();
}
