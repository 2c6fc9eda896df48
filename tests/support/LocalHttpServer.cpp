#include "support/LocalHttpServer.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

LocalHttpServer::LocalHttpServer()
{
    m_server = new QTcpServer;
    m_server->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_server, [this] {
        m_server->listen(QHostAddress::LocalHost);
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }, Qt::BlockingQueuedConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void LocalHttpServer::serve(const QString &path, const Response &response)
{
    const QMutexLocker locked(&m_lock);
    m_responses.insert(path, response);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QStringList LocalHttpServer::requestedPaths() const
{
    const QMutexLocker locked(&m_lock);
    return m_requested;
}

void LocalHttpServer::answer(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QUrl(QString::fromLatin1(requestLine.at(1))).path() : QString();
    Response response{404, {{"Content-Type", "text/plain"}}, "not found"};
    {
        const QMutexLocker locked(&m_lock);
        m_requested << path;
        response = m_responses.value(path, response);
    }
    QByteArray head = "HTTP/1.0 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error") + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.announceLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body);
    socket->flush();
    if (!response.holdOpen)
        socket->disconnectFromHost();
}

}  // namespace testsupport
