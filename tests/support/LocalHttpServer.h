#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

// A small HTTP/1.0 server on the loopback address for the tests: each path answers with the
// status, headers and body it was given; unknown paths give 404. A response may be cut off after
// some bytes of its body, the connection then closing early or staying open without finishing.
// It answers on a thread of its own, so a test's main thread may wait on a client (a media
// player torn down mid-stream waits for its reader) while the server goes on sending.
class LocalHttpServer {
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
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    void serve(const QString &path, const Response &response);
    QUrl url(const QString &path) const;
    QStringList requestedPaths() const;

private:
    // Runs on the server's thread.
    void answer(QTcpSocket *socket);

    QThread m_thread;
    QTcpServer *m_server = nullptr;  // lives on m_thread
    quint16 m_port = 0;
    mutable QMutex m_lock;  // guards the responses and the requests
    QHash<QString, Response> m_responses;
    QStringList m_requested;
};

}  // namespace testsupport
