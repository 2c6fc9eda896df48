#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace testsupport {

// A small HTTP/1.0 server on the loopback address for the tests: each path answers with the
// status, headers and body it was given; unknown paths give 404. A response may be cut off after
// some bytes of its body, the connection then closing early or staying open without finishing.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        qsizetype cutAfter = -1;    // bytes of the body sent; -1 sends all
        bool announceLength = true;  // a Content-Length header with the whole body's size
        bool holdOpen = false;       // the connection stays open once the bytes are sent
    };

    LocalHttpServer();

    void serve(const QString &path, const Response &response) { m_responses.insert(path, response); }
    QUrl url(const QString &path) const;
    QStringList requestedPaths() const { return m_requested; }

private:
    void answer(class QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requested;
};

}  // namespace testsupport
