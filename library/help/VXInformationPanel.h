#pragma once

#include "library/help/VXProgress.h"
#include "library/interface/VXWindowController.h"
#include "library/movies/VXMovieControllerDelegate.h"
#include "library/movies/VXMovieDownloader.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QTimer;
class VXMovieController;

namespace platform::foundation {
class Bundle;
}

// One tip of the information bundle ("Informations" among the resources), found by its name N:
// a movie (N.mov, a downloaded copy, or the addresses of N.url) with its subtitles (N.srt), a
// picture, an action button (N.ActionButton) and a rich text (N.html), stacked in one container.
// The catalogue shows the container; the panel can also run as a sheet with a box asking not to
// show it again.
class VXInformationPanel : public VXWindowController, public VXMovieControllerDelegate, public VXMovieDownloader::Listener {
    Q_OBJECT
public:
    // The name of the notification posted when a sheet has ended; its object is the panel.
    static inline const QString infoDoneNotification = QStringLiteral("InfoDone");
    // The download's progress as its record in the progress window counts it.
    static constexpr double progressRunning = 2.0;
    static constexpr double progressDone = 3.0;
    static constexpr double progressCancelled = -1.0;
    static constexpr double progressFailed = -2.0;
    // How long a downloaded movie may take to load before it counts as broken.
    static constexpr int downloadCheckSeconds = 10;

    static const platform::foundation::Bundle &informationBundle();
    // Another folder as the information bundle (a test's tips).
    static void setInformationBundle(const QString &path);
    // Where downloaded movies are kept ("Tutorials" in the program's support folder).
    static QString informationFolder();
    static QString informationMovieExtension();
    static void setInformationMovieExtension(const QString &extension);
    static bool shouldShowMessageWithTitle(const QString &title);
    // The panel run as a sheet over the window, or none when it is not to be shown.
    static VXInformationPanel *showInformationForTitle(const QString &title, QWidget *window);
    static void resetAllDontShows();

    explicit VXInformationPanel(const QString &title, QObject *parent = nullptr);
    ~VXInformationPanel() override;

    QString title() const { return m_title; }
    // Stays the panel's also while the catalogue shows it in its own window.
    QWidget *container() const { return m_container; }
    // A part inside the container (textView, imageView, actionView, actionButton, ...).
    template <typename T> T *part(const QString &name) const
    {
        return m_container ? m_container->findChild<T *>(name) : nullptr;
    }
    QSizeF maxSize() const { return m_maxSize; }
    void setMaxSize(const QSizeF &size) { m_maxSize = size; }
    QAbstractButton *downloadButton() const { return m_downloadButton; }
    // Lends the button that starts the download; shown and enabled only while there is one to do.
    void setDownloadButton(QAbstractButton *button);
    QVariantMap actionDescription() const { return m_actionDescription; }
    void setActionDescription(const std::optional<QVariantMap> &description);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QUrl movie() const { return m_movie; }
    void setMovie(const QUrl &movie);
    QUrl textURL() const { return m_textURL; }
    void setTextURL(const QUrl &url);
    bool isVisible() const { return m_isVisible; }
    // Hiding a playing movie pauses it.
    void setIsVisible(bool visible);
    VXMovieController *movieController() const { return m_movieController; }
    QString localMoviePath() const;
    QList<QUrl> videoURLs() const { return m_videoURLs; }
    // The subtitle file in use; its subtitles are shown unless it is the English one.
    QString subtitlePath() const { return m_subtitlePath; }

    // At once, or once on the next pass of the event loop however often asked.
    void updateLayoutInstanly(bool now);
    void makeFirstResponder();
    void showOverWindow(QWidget *window);

    // The running download's record in the progress window; none when no download runs.
    VXProgress *status() const { return m_status; }
    bool isDownloading() const { return m_downloader != nullptr; }

    void movieControllerDidLoadMovie(VXMovieController *controller) override;
    void movieControllerFaildLoading(VXMovieController *controller) override;
    void movieControllerChangedPlaying(VXMovieController *, bool) override {}

    void downloadProgressed(double fraction) override;
    void downloadFinished(bool success) override;
    void downloadCancelled() override;

signals:
    // The action button was pressed; its "action" entry names what to do, for the owner to
    // look up among the actions it offers (no name is ever called directly).
    void actionRequested(const QString &action);

public slots:
    void actionButtonPressed() { emit actionRequested(m_actionDescription.value(QStringLiteral("action")).toString()); }
    void close();
    void cancel();
    void download();
    // Cancels a running download (the activity window's cancel button).
    void cancelDownload();

protected:
    void windowDidLoad() override;

private:
    void findMovie();
    void applyLayout();
    void endSheet(std::optional<bool> dontShowAgain);
    void downloadFailed();
    void refreshDownloadButton();
    // Reports the end of the download to its record and lets go of it.
    void finishStatus(double progress);

    QString m_title;
    QPointer<QWidget> m_container;
    QSizeF m_diff;
    QSizeF m_maxSize;
    QUrl m_textURL;
    QImage m_image;
    QUrl m_movie;
    QVariantMap m_actionDescription;
    QList<QUrl> m_videoURLs;
    qsizetype m_lastVideoURLIndex = 0;
    QString m_subtitlePath;
    bool m_isVisible = false;
    bool m_checkingDownload = false;
    // A cut-off file can leave the media framework loading for ever: the check gives up then.
    QTimer *m_downloadCheckTimer = nullptr;
    QPointer<VXProgress> m_status;
    QPointer<QAbstractButton> m_downloadButton;
    VXMovieController *m_movieController = nullptr;
    std::unique_ptr<VXMovieDownloader> m_downloader;
    QTimer *m_layoutTimer = nullptr;
};
