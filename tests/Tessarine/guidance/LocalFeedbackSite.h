#pragma once

#include <QByteArray>
#include <QList>
#include <QSslServer>

// A feedback site on 127.0.0.1 over TLS with the test certificate. It keeps the requests it got
// and answers each with the status and body given, or drops the connection, or holds it open.
class LocalFeedbackSite : public QObject {
    Q_OBJECT
public:
    enum class Answer { Reply, Drop, Hold };

    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    LocalFeedbackSite();

    // The client's trust in the test certificate, for every connection of the process.
    static void trustTestCertificate();

    QString address() const;
    void answerWith(int status, const QByteArray &body) { m_answer = Answer::Reply, m_status = status, m_body = body; }
    void answer(Answer answer) { m_answer = answer; }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QSslServer m_server;
    Answer m_answer = Answer::Reply;
    int m_status = 200;
    QByteArray m_body = "sent";
    QList<Request> m_requests;
};
