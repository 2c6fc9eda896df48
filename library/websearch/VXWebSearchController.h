#pragma once

#include "library/interface/VXWindowController.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class VXWebSearchControllerDelegate;

// A small browser for finding a file on the web (a subtitle, say): a search field, a menu of
// search engines from a property list among the resources, the result pages and a loading
// indicator. Following a link to a ZIP archive downloads and unpacks it into a temporary folder
// for the delegate, a RAR archive is offered for saving in the Downloads folder, and any other
// download goes to the delegate as it is. Each download keeps its own name and handling.
class VXWebSearchController : public VXWindowController {
    Q_OBJECT
    Q_PROPERTY(QString searchTerm READ searchTerm WRITE setSearchTerm)
public:
    enum class DownloadKind { Plain, ZipArchive, RarArchive };

    // Asks where a RAR archive is saved: the folder to open on and the offered name; none when
    // the user cancelled.
    using SavePathChooser = std::function<std::optional<QString>(const QString &folder, const QString &name)>;
    // Shows a saved file in the file viewer.
    using FileRevealer = std::function<void(const QString &path)>;

    explicit VXWebSearchController(QObject *parent = nullptr);

    VXWebSearchControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXWebSearchControllerDelegate *delegate) { m_delegate = delegate; }

    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString &term);

    QString engineFilename() const { return m_engineFilename; }
    // Loads the engines from the resource of that name and derives both defaults keys.
    void setEngineFilename(const QString &name);
    QVariantMap engines() const { return m_engines; }
    void setEngines(const QVariantMap &engines);
    QStringList engineOrder() const { return m_engineOrder; }
    void setEngineOrder(const QStringList &order);
    QString autoloadDefaultsKey() const { return m_autoloadDefaultsKey; }
    QString engineDefaultsKey() const { return m_engineDefaultsKey; }
    QStringList downloadMimes() const { return m_downloadMimes; }

    void updateEngineButton();

    // The address a search for the term with the engine loads; empty when there is nothing to
    // load (no term, no such engine, a template without "%s" or not over https).
    QUrl searchURL(const QString &engineTitle, const QString &term) const;

    // Whether a response of that MIME type is downloaded: its subtype names one of the download
    // types ("application/zip", "application/x-rar-compressed"), not merely contains it.
    bool isDownloadType(const QString &mimeType) const;
    // The server's suggested name as a plain file name: no folder part, no leading dots, no
    // control characters; empty when nothing usable is left.
    static QString plainFileName(const QString &suggestion);
    // How a finished download is handled: by the suggested name's extension, or else by the
    // file's first bytes ("PK" for ZIP, the RAR signature).
    static DownloadKind kindOfDownload(const QString &path, const QString &filenameSuggestion);
    // Handles a finished download as its kind says, telling the delegate.
    void handleDownloadedFile(const QString &path, const QString &filenameSuggestion);

    void setSavePathChooser(SavePathChooser chooser) { m_savePathChooser = std::move(chooser); }
    void setFileRevealer(FileRevealer revealer) { m_fileRevealer = std::move(revealer); }

    QWebEngineView *webView() const;
    // The message shown instead of a page that could not be loaded; empty while there is none.
    QString loadFailureMessage() const;

public slots:
    void startSearch();
    void cancel();
    void noAction() {}

signals:
    void loadingChanged(bool loading);

protected:
    void windowDidLoad() override;

private:
    struct Download {
        QString path;
        QString filenameSuggestion;
    };

    void downloadRequested(QWebEngineDownloadRequest *request);
    void downloadStateChanged(QWebEngineDownloadRequest *request);
    void loadingInfoChanged(const QWebEngineLoadingInfo &info);
    void setLoading(bool loading);
    void showLoadFailure(const QString &message);
    void unpackArchive(const QString &path);
    void offerRarArchive(const QString &path, const QString &filenameSuggestion);

    VXWebSearchControllerDelegate *m_delegate = nullptr;
    QString m_searchTerm;
    QString m_engineFilename;
    QVariantMap m_engines;
    QStringList m_engineOrder;
    QString m_autoloadDefaultsKey;
    QString m_engineDefaultsKey;
    QStringList m_downloadMimes;
    QHash<QWebEngineDownloadRequest *, Download> m_downloads;
    QPointer<QWebEngineView> m_webView;
    QPointer<QLabel> m_messageLabel;
    // A child of the controller, so it outlives the window (and its page), which the base
    // class deletes first.
    QWebEngineProfile *m_profile = nullptr;
    SavePathChooser m_savePathChooser;
    FileRevealer m_fileRevealer;
};
