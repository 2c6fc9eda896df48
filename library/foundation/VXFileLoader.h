#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QNetworkAccessManager;

class QSaveFile;
class VXFileLoaderDelegate;

// Downloads one address into one file. The body streams into a temporary file beside the
// destination, which replaces the destination only once everything has arrived, so no large
// download is held in memory and a broken one leaves the old file in place. A response whose
// status is not a success is a failure: an error page never becomes the file. Only http and https
// addresses are loaded. Deleting a loader cancels its request without telling the delegate.
class VXFileLoader : public QObject {
    Q_OBJECT
public:
    // Made, given the delegate (a QObject implementing VXFileLoaderDelegate, held weakly) and
    // started; the caller keeps it to cancel it.
    static std::unique_ptr<VXFileLoader> download(const QString &fileUrl, const QString &fileName,
                                                  const QVariant &context, QObject *delegate);
    // Made but not started.
    static std::unique_ptr<VXFileLoader> fileDownloaderFor(const QString &fileUrl, const QString &fileName,
                                                           const QVariant &context);
    ~VXFileLoader() override;

    void startDownload();
    // Stops the request and tells the delegate; nothing is written.
    void cancel();

    QString fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QString &url) { m_fileUrl = url; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    QVariant context() const { return m_context; }
    void setContext(const QVariant &context) { m_context = context; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // -1 until a response announces a length, and when it announces none.
    qint64 expectedLength() const { return m_expectedLength; }
    bool isLoading() const { return m_activeConnection != nullptr; }

private:
    VXFileLoader(const QString &fileUrl, const QString &fileName, const QVariant &context);
    VXFileLoaderDelegate *loaderDelegate() const;
    void didReceiveResponse();
    void didReceiveData();
    void didFinishLoading();
    void fail(const QString &error);
    // Drops the request and the unfinished file.
    void stopConnection();

    QString m_fileUrl;
    QString m_fileName;
    QVariant m_context;
    QPointer<QObject> m_delegate;
    qint64 m_expectedLength = -1;
    qint64 m_received = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_activeConnection;
    std::unique_ptr<QSaveFile> m_activeDownload;
};
