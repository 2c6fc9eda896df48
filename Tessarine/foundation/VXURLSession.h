#pragma once

#include "Tessarine/foundation/VXJSONClientUploadDelegate.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class QNetworkReply;

namespace Tessarine {

// Follows the uploads of one network session: each running upload (its reply) is paired with the
// object that wants to hear its progress; progress goes to the first pair of the upload as a
// fraction, and a finished upload's pairs are forgotten. A pair holds its receiver until the
// upload ends, so a receiver let go by its owner still hears the rest. Main thread only.
class VXURLSession : public QObject {
    Q_OBJECT
public:
    struct Delegate {
        QNetworkReply *task;
        std::shared_ptr<VXJSONClientUploadDelegate> delegate;
    };

    // The session is not owned; the address and boundary are kept for the session's users.
    VXURLSession(QNetworkAccessManager *session, QUrl postErrorURL, QString boundary);

    QNetworkAccessManager *session() const { return m_session.data(); }
    QUrl postErrorURL() const { return m_postErrorURL; }
    QString boundary() const { return m_boundary; }
    const std::vector<Delegate> &delegates() const { return m_delegates; }

    // Pairs an upload with its receiver and follows the reply's progress and end. Pair each
    // upload before it sends anything.
    void addDelegate(QNetworkReply *task, std::shared_ptr<VXJSONClientUploadDelegate> delegate);

    // The reply sent part of its body: the first pair of that very reply hears sent / expected.
    // An upload that expects nothing is complete (1.0); an unknown total (negative) tells nothing.
    void didSendBodyData(const QNetworkReply *task, qint64 totalBytesSent, qint64 totalBytesExpectedToSend);
    // The reply finished: its pairs are dropped, nobody is told.
    void didComplete(const QNetworkReply *task);

private:
    QPointer<QNetworkAccessManager> m_session;
    QUrl m_postErrorURL;
    QString m_boundary;
    std::vector<Delegate> m_delegates;
};

}  // namespace Tessarine
