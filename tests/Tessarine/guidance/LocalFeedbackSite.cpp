#include "LocalFeedbackSite.h"

#include "support/TestData.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

QString fixture(const char *name)
{
    return testsupport::testDataPath(QString::fromLatin1(name));
}

}  // namespace

LocalFeedbackSite::LocalFeedbackSite()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(fixture("local-site.crt")));
    QFile keyFile(fixture("local-site.key"));
    keyFile.open(QIODevice::ReadOnly);
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);  // clients show no certificate
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

void LocalFeedbackSite::trustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(fixture("local-site.crt")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString LocalFeedbackSite::address() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalFeedbackSite::serve(QTcpSocket *socket)
{
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        const qsizetype headerEnd = received->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = received->left(headerEnd);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (received->size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        m_requests.append({requestLine.value(0), requestLine.value(1), received->mid(headerEnd + 4, length)});
        received->clear();
        if (m_answer == Answer::Drop) {
            socket->abort();
            return;
        }
        if (m_answer == Answer::Hold)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
