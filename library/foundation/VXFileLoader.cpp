/*
 * Downloads one web address into a file through Qt's network classes and tells a delegate about
 * progress and the outcome. startDownload sends the request; after that the reply's signals drive
 * the work from the event loop: the headers give the expected length, the blocks go into a
 * QSaveFile, and the finish commits it. Success, failure and cancel all go through stopConnection
 * before the delegate hears of them, so by then the loader holds neither a reply nor an open file.
 */
#include "library/foundation/VXFileLoader.h"

#include "library/foundation/VXFileLoaderDelegate.h"

#include "platform/foundation/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

using platform::foundation::Log;

VXFileLoader::VXFileLoader(const QString &fileUrl, const QString &fileName, const QVariant &context)
    : m_fileUrl(fileUrl)
    , m_fileName(fileName)
    , m_context(context)
{
}

VXFileLoader::~VXFileLoader()
{
    stopConnection();
}

std::unique_ptr<VXFileLoader> VXFileLoader::fileDownloaderFor(const QString &fileUrl, const QString &fileName,
                                                              const QVariant &context)
{
    return std::unique_ptr<VXFileLoader>(new VXFileLoader(fileUrl, fileName, context));
}

std::unique_ptr<VXFileLoader> VXFileLoader::download(const QString &fileUrl, const QString &fileName,
                                                     const QVariant &context, QObject *delegate)
{
    auto loader = fileDownloaderFor(fileUrl, fileName, context);
    loader->setDelegate(delegate);
    // A refused address fails inside this call, so the delegate can hear of it before the caller
    // holds the loader.
    loader->startDownload();
    return loader;
}

VXFileLoaderDelegate *VXFileLoader::loaderDelegate() const
{
    // A null object, or one without the delegate interface, gives null; the download then runs
    // without reports.
    return dynamic_cast<VXFileLoaderDelegate *>(m_delegate.data());
}

void VXFileLoader::startDownload()
{
    stopConnection();
    // -1 stands for an unknown length, which keeps progress reports off.
    m_expectedLength = -1;
    m_received = 0;
    const QUrl url(m_fileUrl);
    // Only web addresses: a "file:" or other address would copy whatever it names.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        fail(QStringLiteral("Only web addresses can be downloaded"));
        return;
    }
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{url};
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_activeConnection = m_network->get(request);
    connect(m_activeConnection, &QNetworkReply::metaDataChanged, this, &VXFileLoader::didReceiveResponse);
    connect(m_activeConnection, &QNetworkReply::readyRead, this, &VXFileLoader::didReceiveData);
    connect(m_activeConnection, &QNetworkReply::finished, this, &VXFileLoader::didFinishLoading);
}

void VXFileLoader::didReceiveResponse()
{
    const QVariant length = m_activeConnection->header(QNetworkRequest::ContentLengthHeader);
    m_expectedLength = length.isValid() ? length.toLongLong() : -1;
}

void VXFileLoader::didReceiveData()
{
    QNetworkReply *reply = m_activeConnection;
    if (!reply)
        return;
    // The body of an error answer is never kept; finishing reports the status.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status && (status < 200 || status > 299)) {
        // Read and dropped, so the unwanted body does not pile up in the reply's buffer.
        reply->readAll();
        return;
    }
    if (!m_activeDownload) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a download
        // that breaks off leaves an existing file as it was.
        m_activeDownload = std::make_unique<QSaveFile>(m_fileName);
        if (!m_activeDownload->open(QIODevice::WriteOnly)) {
            fail(m_activeDownload->errorString());
            return;
        }
    }
    const QByteArray block = reply->readAll();
    m_received += block.size();
    if (m_activeDownload->write(block) != block.size()) {
        fail(m_activeDownload->errorString());
        return;
    }
    // With 2048 bytes expected and 512 received so far, the delegate gets 0.25.
    if (m_expectedLength > 0)
        if (VXFileLoaderDelegate *delegate = loaderDelegate())
            delegate->fileLoaderDidChangeProgress(this, double(m_received) / double(m_expectedLength));
}

void VXFileLoader::didFinishLoading()
{
    QNetworkReply *reply = m_activeConnection;
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status && (status < 200 || status > 299)) {
        fail(QStringLiteral("The server answered %1 %2")
                 .arg(status)
                 .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    // Takes the bytes not yet read, and opens the file when no block came before.
    didReceiveData();
    // A connection gone by now means that call ended the download and reported it, through a
    // failed write or a cancel by the delegate.
    if (!m_activeConnection)
        return;
    if (!m_activeDownload) {
        // An empty body still makes an (empty) file.
        m_activeDownload = std::make_unique<QSaveFile>(m_fileName);
        m_activeDownload->open(QIODevice::WriteOnly);
    }
    if (!m_activeDownload->commit()) {
        fail(m_activeDownload->errorString());
        return;
    }
    // Committed and let go first, so stopConnection finds no file to discard.
    m_activeDownload.reset();
    stopConnection();
    if (VXFileLoaderDelegate *delegate = loaderDelegate())
        delegate->fileLoaderDidFinish(this);
}

void VXFileLoader::fail(const QString &error)
{
    stopConnection();
    Log::line(QStringLiteral("Downloading %1 failed (%2), because %3").arg(m_fileUrl, m_fileName, error),
              Log::Level::Warning);
    if (VXFileLoaderDelegate *delegate = loaderDelegate())
        delegate->fileLoaderDidFail(this, error);
}

void VXFileLoader::cancel()
{
    stopConnection();
    if (VXFileLoaderDelegate *delegate = loaderDelegate())
        delegate->fileLoaderDidCancel(this);
}

void VXFileLoader::stopConnection()
{
    if (m_activeDownload) {
        m_activeDownload->cancelWriting();
        m_activeDownload.reset();
    }
    if (QNetworkReply *reply = m_activeConnection) {
        // The pointer is cleared and the signals are cut before the abort: abort emits finished,
        // which would otherwise enter didFinishLoading and report a stopped download as failed.
        m_activeConnection = nullptr;
        reply->disconnect(this);
        reply->abort();
        // This can run inside one of the reply's own signals, so its deletion waits for the event
        // loop.
        reply->deleteLater();
    }
}
