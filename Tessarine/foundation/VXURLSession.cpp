#include "Tessarine/foundation/VXURLSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

namespace Tessarine {

VXURLSession::VXURLSession(QNetworkAccessManager *session, QUrl postErrorURL, QString boundary)
    : m_session(session), m_postErrorURL(std::move(postErrorURL)), m_boundary(std::move(boundary))
{
}

void VXURLSession::addDelegate(QNetworkReply *task, std::shared_ptr<VXJSONClientUploadDelegate> delegate)
{
    if (!task || !delegate)
        return;
    const bool followed = std::any_of(m_delegates.begin(), m_delegates.end(),
                                      [task](const Delegate &pair) { return pair.task == task; });
    m_delegates.push_back({task, std::move(delegate)});
    if (followed)
        return;
    connect(task, &QNetworkReply::uploadProgress, this,
            [this, task](qint64 sent, qint64 total) { didSendBodyData(task, sent, total); });
    connect(task, &QNetworkReply::finished, this, [this, task] { didComplete(task); });
    // A reply deleted without finishing must not stay paired under an address that may be reused.
    connect(task, &QObject::destroyed, this, [this, task] { didComplete(task); });
}

void VXURLSession::didSendBodyData(const QNetworkReply *task, qint64 totalBytesSent, qint64 totalBytesExpectedToSend)
{
    const auto pair = std::find_if(m_delegates.begin(), m_delegates.end(),
                                   [task](const Delegate &candidate) { return candidate.task == task; });
    if (pair == m_delegates.end() || totalBytesExpectedToSend < 0)
        return;
    const double progress = totalBytesExpectedToSend == 0
                                ? 1.0
                                : double(totalBytesSent) / double(totalBytesExpectedToSend);
    // Held for the call: the receiver may end its own upload while it hears.
    const std::shared_ptr<VXJSONClientUploadDelegate> receiver = pair->delegate;
    receiver->uploadProgress(*this, progress);
}

void VXURLSession::didComplete(const QNetworkReply *task)
{
    std::erase_if(m_delegates, [task](const Delegate &pair) { return pair.task == task; });
}

}  // namespace Tessarine
