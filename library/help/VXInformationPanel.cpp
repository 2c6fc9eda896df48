/*
 * Puts a tip's movie, picture, text and action area into a window, run as a sheet or lent to the
 * catalogue. The constructor looks the resources up by title and hands them to setters, which ask
 * for a layout that applyLayout carries out. A movie comes from a local file or from a list of
 * addresses; from such a list it can also be downloaded, and the file replaces the addresses once
 * the movie controller has loaded it. The flag m_checkingDownload tells the controller's callbacks
 * whether they concern that file or an ordinary address. Sheets opened by showInformationForTitle
 * are deleted when endSheet runs.
 */
#include "library/help/VXInformationPanel.h"

#include "library/controls/VXButton.h"
#include "library/foundation/VXBundleManager.h"
#include "library/help/VXInformationLayout.h"
#include "library/help/VXProgress.h"
#include "library/help/VXProgressController.h"
#include "library/help/VXTrustedAddress.h"
#include "library/movies/VXMovieController.h"
#include "library/resources/LocalizedText.h"
#include "library/subtitles/VXSubtitle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include <cmath>

using platform::foundation::Log;
using platform::foundation::UserDefaults;

namespace {

// The defaults entry is a dictionary from title to 1 (do not show again) or 0.
const QString dontShowAgainKey = QStringLiteral("DontShowAgain");

// One setting for all panels, used both for the bundled movie's name and for the downloaded
// file's, so changing it changes where both are looked for.
QString &movieExtension()
{
    static QString extension = QStringLiteral("mov");
    return extension;
}

// Titles shown since the program started or since the last reset; unlike the marks in the defaults
// they are not stored.
QStringList &shownTitles()
{
    static QStringList titles;
    return titles;
}

// Panels running as sheets, kept until their sheet ends.
QList<VXInformationPanel *> &openPanels()
{
    static QList<VXInformationPanel *> panels;
    return panels;
}

std::optional<QString> resource(const QString &name, const QString &type)
{
    return VXInformationPanel::informationBundle().pathForResource(name, type);
}

}  // namespace

namespace {

// Null until a bundle is set or first asked for.
std::unique_ptr<platform::foundation::Bundle> &bundleInUse()
{
    static std::unique_ptr<platform::foundation::Bundle> bundle;
    return bundle;
}

}  // namespace

// The reference holds until the next setInformationBundle, which destroys the bundle it refers to.
const platform::foundation::Bundle &VXInformationPanel::informationBundle()
{
    if (!bundleInUse())
        setInformationBundle(platform::foundation::Bundle::main().path() + QStringLiteral("/Informations"));
    return *bundleInUse();
}

void VXInformationPanel::setInformationBundle(const QString &path)
{
    bundleInUse() = std::make_unique<platform::foundation::Bundle>(path);
}

QString VXInformationPanel::informationFolder()
{
    return VXBundleManager::applicationSupportDirectoryFor(QStringLiteral("Tutorials")).value_or(QString());
}

QString VXInformationPanel::informationMovieExtension()
{
    return movieExtension();
}

void VXInformationPanel::setInformationMovieExtension(const QString &extension)
{
    movieExtension() = extension;
}

// A title is held back by either of two things: a stored mark of 1, or having been shown already
// in this run. A stored 0 does not hold it back.
bool VXInformationPanel::shouldShowMessageWithTitle(const QString &title)
{
    const QVariantMap marks = UserDefaults::standard().dictionaryForKey(dontShowAgainKey);
    return !marks.value(title).toBool() && !shownTitles().contains(title);
}

// Returns null when the title is held back. Otherwise the panel has no parent and stays in
// openPanels until endSheet deletes it, so a caller must not keep the pointer beyond the end of
// the sheet.
VXInformationPanel *VXInformationPanel::showInformationForTitle(const QString &title, QWidget *window)
{
    if (!shouldShowMessageWithTitle(title))
        return nullptr;
    auto *panel = new VXInformationPanel(title);
    openPanels() << panel;
    panel->showOverWindow(window);
    shownTitles() << title;
    return panel;
}

// Both records have to go: with the stored marks alone cleared, titles shown in this run would
// still be held back.
void VXInformationPanel::resetAllDontShows()
{
    shownTitles().clear();
    UserDefaults::standard().setObject(QVariantMap(), dontShowAgainKey);
}

VXInformationPanel::VXInformationPanel(const QString &title, QObject *parent)
    : VXWindowController(parent), m_title(title), m_layoutTimer(new QTimer(this))
{
    // Single shot with interval 0: the layout runs once when control is back in the event loop,
    // however many setters asked for it before then.
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &VXInformationPanel::applyLayout);
    if (!window())
        return;
    // Has to follow the window check, because m_diff is measured in windowDidLoad. What remains is
    // the room for the content alone.
    m_maxSize = QSizeF(1280, 680) - m_diff;
    if (auto *field = outlet<QLabel>(QStringLiteral("titleTF")))
        field->setText(QVXExtension::localized(title));
    if (auto *field = outlet<QLabel>(QStringLiteral("subtitleTF")))
        field->setText(QVXExtension::localized(title + QStringLiteral("Sub")));
    findMovie();
    refreshDownloadButton();
    // The first type found wins, so a png is taken before a jpg of the same title.
    for (const QString &type : {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("tiff")}) {
        if (const std::optional<QString> picture = resource(title, type)) {
            setImage(QImage(*picture));
            break;
        }
    }
    // The rich text is HTML made for this program (Qt reads no RTF).
    if (const std::optional<QString> text = resource(title, QStringLiteral("html")))
        setTextURL(QUrl::fromLocalFile(*text));
    if (const std::optional<QString> action = resource(title, QStringLiteral("ActionButton")))
        setActionDescription(platform::foundation::PropertyList::readFile(*action).value_or(QVariant()).toMap());
    // The setters above have only queued a layout. This one runs at once, so the panel has its
    // size when the constructor returns, and it stops the queued one.
    updateLayoutInstanly(true);
}

// The list of open panels holds plain pointers, so the panel has to take itself out however it
// comes to be deleted.
VXInformationPanel::~VXInformationPanel()
{
    openPanels().removeAll(this);
    if (m_downloader) {
        m_downloader->cancel();
        // Its row stays in the progress window: it must not read as running.
        finishStatus(progressCancelled);
    }
}

void VXInformationPanel::windowDidLoad()
{
    m_container = outlet<QWidget>(QStringLiteral("container"));
    QWidget *content = container();
    if (!content)
        return;
    // The frame around the container, measured with an empty container.
    content->setFixedSize(0, 0);
    // With the container at 0 x 0, the window's size hint is just the frame and the controls
    // around it. The size limits are later reduced by this amount.
    window()->adjustSize();
    m_diff = QSizeF(window()->sizeHint());
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("okButton")))
        connect(button, &QAbstractButton::clicked, this, &VXInformationPanel::close);
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("cancelButton")))
        connect(button, &QAbstractButton::clicked, this, &VXInformationPanel::cancel);
    // The action area's contents are built here; setActionDescription finds them again by the
    // object names given below.
    if (auto *actionView = part<QWidget>(QStringLiteral("actionView"))) {
        auto *layout = new QHBoxLayout(actionView);
        layout->setContentsMargins(0, 4, 0, 4);
        auto *button = new VXButton(actionView);
        button->setObjectName(QStringLiteral("actionButton"));
        button->setMinimumSize(140, 28);
        layout->addWidget(button);
        auto *description = new QLabel(actionView);
        description->setObjectName(QStringLiteral("actionDescriptionTF"));
        description->setWordWrap(true);
        layout->addWidget(description, 1);
        // The press is sent by name to this panel's actionButtonPressed, so the string and the
        // method's name have to change together.
        button->setTarget(this);
        button->setAction(QStringLiteral("actionButtonPressed"));
    }
    // Parts start hidden and are shown by their setters. For the action area this also decides the
    // layout, since applyLayout gives it room only when it is not hidden.
    for (const char *name : {"textView", "imageView", "actionView"}) {
        if (auto *widget = part<QWidget>(QString::fromLatin1(name)))
            widget->hide();
    }
}

QString VXInformationPanel::localMoviePath() const
{
    return informationFolder() + QLatin1Char('/') + m_title + QLatin1Char('.') + movieExtension();
}

// Looks in three places in order: the bundle, the file of an earlier download, then the list of
// addresses. The list is read only when no local file exists, so with a local movie m_videoURLs
// stays empty and no download is offered.
void VXInformationPanel::findMovie()
{
    QUrl address;
    if (const std::optional<QString> movie = resource(m_title, movieExtension())) {
        address = QUrl::fromLocalFile(*movie);
    } else if (QFileInfo::exists(localMoviePath())) {
        address = QUrl::fromLocalFile(localMoviePath());
    } else if (const std::optional<QString> list = resource(m_title, QStringLiteral("url"))) {
        QFile file(*list);
        if (!file.open(QIODevice::ReadOnly)) {
            Log::line(QStringLiteral("Warning: URL File '%1' could not beloaded, because %2").arg(*list, file.errorString()),
                      Log::Level::Warning);
        } else {
            m_lastVideoURLIndex = 0;
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                // Trimming also removes the carriage return of a file with CRLF line ends. Blank
                // lines give an invalid address and drop out.
                const QUrl url(line.trimmed(), QUrl::StrictMode);
                // Not over plain http from elsewhere: the media back end parses what it is sent.
                if (url.isValid() && VXIsTrustedAddress(url))
                    m_videoURLs << url;
            }
            // The first address is tried now; movieControllerFaildLoading moves on to the others
            // in list order.
            if (!m_videoURLs.isEmpty())
                address = m_videoURLs.first();
        }
    }
    if (address.isEmpty())
        return;
    setMovie(address);
    if (const std::optional<QString> subtitles = resource(m_title, QStringLiteral("srt"))) {
        m_subtitlePath = *subtitles;
        // The controller exists by now, because setMovie makes it for an address that is not
        // empty.
        m_movieController->setSubtitles(VXSubtitle::subtitlesFromFileAtURL(QUrl::fromLocalFile(*subtitles)));
        // Subtitles found in the English folder start switched off, those from another place
        // switched on.
        m_movieController->setShowSubtitle(!subtitles->contains(QLatin1String("en.lproj")));
    }
}

void VXInformationPanel::setImage(const QImage &image)
{
    m_image = image;
    if (auto *view = part<QLabel>(QStringLiteral("imageView"))) {
        view->setScaledContents(true);
        view->setPixmap(QPixmap::fromImage(image));
        view->setVisible(!image.isNull());
    }
    updateLayoutInstanly(false);
}

void VXInformationPanel::setMovie(const QUrl &movie)
{
    m_movie = movie;
    // Made for the first real movie and kept for later ones, so trying the next address reuses the
    // same controller, view and connection.
    if (!movie.isEmpty() && !m_movieController) {
        m_movieController = new VXMovieController(this);
        m_movieController->setDelegate(this);
        if (QWidget *view = m_movieController->view())
            view->setParent(container());
        // Back from full screen, the panel is laid out as before it went (or anew, when it
        // changed meanwhile).
        connect(m_movieController, &VXMovieController::fullScreenChanged, this, [this](bool fullScreen) {
            if (!fullScreen)
                updateLayoutInstanly(true);
        });
    }
    if (m_movieController) {
        if (QWidget *view = m_movieController->view())
            view->setVisible(!movie.isEmpty());
        // The result comes back through movieControllerDidLoadMovie or
        // movieControllerFaildLoading, which may call setMovie again with another address.
        m_movieController->loadMovieURL(movie);
    }
    updateLayoutInstanly(false);
}

void VXInformationPanel::setTextURL(const QUrl &url)
{
    m_textURL = url;
    if (auto *view = part<QTextBrowser>(QStringLiteral("textView"))) {
        view->setOpenExternalLinks(true);
        // No scroll bars are needed, as applyLayout makes the view as high as the whole text.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSource(url);
        view->setVisible(!url.isEmpty());
    }
    updateLayoutInstanly(false);
}

// No description hides the action area. An empty one still shows it, because visibility depends on
// whether a map was given and not on what it holds.
void VXInformationPanel::setActionDescription(const std::optional<QVariantMap> &description)
{
    m_actionDescription = description.value_or(QVariantMap());
    auto *view = part<QWidget>(QStringLiteral("actionView"));
    auto *button = part<VXButton>(QStringLiteral("actionButton"));
    auto *text = part<QLabel>(QStringLiteral("actionDescriptionTF"));
    if (button && description) {
        if (description->contains(QStringLiteral("style")))
            button->setName(description->value(QStringLiteral("style")).toString());
        if (description->contains(QStringLiteral("textStyle")))
            button->setTextShadowName(description->value(QStringLiteral("textStyle")).toString());
        button->setTitle(QVXExtension::localized(description->value(QStringLiteral("title")).toString()));
        button->setToolTip(QVXExtension::localized(description->value(QStringLiteral("tip")).toString()));
    }
    if (text && description)
        text->setText(QVXExtension::localized(description->value(QStringLiteral("description")).toString()));
    if (view)
        view->setVisible(description.has_value());
    updateLayoutInstanly(false);
}

// With now the layout is done before the call returns. Otherwise requests are gathered: while the
// timer is running, another one adds nothing.
void VXInformationPanel::updateLayoutInstanly(bool now)
{
    if (now)
        applyLayout();
    else if (!m_layoutTimer->isActive())
        m_layoutTimer->start();
}

void VXInformationPanel::applyLayout()
{
    // This pass covers any queued request too, so the timer need not fire for it.
    m_layoutTimer->stop();
    QWidget *content = container();
    if (!content)
        return;
    auto *textView = part<QTextBrowser>(QStringLiteral("textView"));
    auto *imageView = part<QLabel>(QStringLiteral("imageView"));
    auto *actionView = part<QWidget>(QStringLiteral("actionView"));
    QWidget *movieView = m_movieController && !m_movie.isEmpty() ? m_movieController->view() : nullptr;
    // In full screen the movie fills its own window; its place here is kept for its return.
    QWidget *placedMovieView = movieView && !m_movieController->isFullScreen() ? movieView : nullptr;

    VXInformationLayout::Parts parts;
    // A natural size of zero width is laid out as 1280 x 720. When the movie has loaded,
    // movieControllerDidLoadMovie lays the panel out again with the size then known.
    if (movieView)
        parts.movie = QSizeF(m_movieController->naturalSize());
    if (!m_image.isNull())
        parts.image = QSizeF(m_image.size());
    // Asks about visibility relative to the container, since isVisible would be false for as long
    // as the window itself is not on screen, as during construction.
    if (actionView && actionView->isVisibleTo(content))
        parts.actionHeight = actionView->sizeHint().height();
    parts.hasText = textView && !m_textURL.isEmpty();
    // The layout calls this only when hasText is set, which requires textView, so the pointer is
    // not null here.
    const VXInformationLayout layout(parts, m_maxSize.width(), [textView](double width) {
        textView->document()->setTextWidth(width);
        // Rounded up so that the last line is not cut: a height of 100.2 becomes 101.
        return std::ceil(textView->document()->size().height());
    });
    const auto place = [](QWidget *widget, const QRectF &frame) {
        // An absent part has a null frame, and its widget keeps the geometry it had.
        if (widget && !frame.isNull())
            widget->setGeometry(frame.toRect());
    };
    place(placedMovieView, layout.movie());
    place(imageView, layout.image());
    place(actionView, layout.action());
    place(textView, layout.text());
    content->setFixedSize(layout.container().toSize());
    // In its own window the window hugs the content; lent to the catalogue, the catalogue places it.
    if (content->window() == window())
        window()->adjustSize();
}

void VXInformationPanel::setIsVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    // The call is a toggle, so it is made only while the movie plays; on a paused movie it would
    // start playback. Becoming visible does not start the movie.
    if (!visible && m_movieController && m_movieController->isPlaying())
        m_movieController->togglePlayPause();
}

void VXInformationPanel::makeFirstResponder()
{
    if (m_movieController && !m_movie.isEmpty()) {
        m_movieController->makeFirstResponder();
        return;
    }
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("okButton")))
        button->setFocus();
}

void VXInformationPanel::showOverWindow(QWidget *over)
{
    QWidget *sheet = window();
    if (!sheet)
        return;
    if (over) {
        const QSizeF frame = m_diff;
        // Two thirds of the window below less the frame, but at least 640: with a frame 40 wide, a
        // window of 1500 allows 960, and one of 900 would give 560 and so gets 640.
        m_maxSize = QSizeF(std::max(over->width() * 2.0 / 3.0 - frame.width(), 640.0),
                           std::max((over->screen() ? over->screen()->availableGeometry().height() : 800) - 40 - frame.height(), 680.0));
        // Changing the parent hides a widget in Qt, so show has to come after this.
        sheet->setParent(over, Qt::Sheet);
    }
    // Over a window the sheet blocks that window; without one it blocks the whole program.
    sheet->setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    updateLayoutInstanly(true);
    setIsVisible(true);
    sheet->show();
    // Focus is set from the event loop, after the window has been shown. With this panel as
    // context the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, &VXInformationPanel::makeFirstResponder);
}

// Without a checkbox this counts as unchecked, and a 0 is stored for the title.
void VXInformationPanel::close()
{
    const auto *box = outlet<QCheckBox>(QStringLiteral("dontShowCheckbox"));
    endSheet(box && box->isChecked());
}

void VXInformationPanel::cancel()
{
    endSheet(std::nullopt);
}

// No value means cancelled and leaves the stored mark as it was; true stores 1 and false stores 0,
// which replaces an earlier 1.
void VXInformationPanel::endSheet(std::optional<bool> dontShowAgain)
{
    if (dontShowAgain) {
        QVariantMap marks = UserDefaults::standard().dictionaryForKey(dontShowAgainKey);
        marks.insert(m_title, *dontShowAgain ? 1 : 0);
        UserDefaults::standard().setObject(marks, dontShowAgainKey);
    }
    // Asked first so that a window is not touched when none was loaded.
    if (isWindowLoaded())
        window()->hide();
    setIsVisible(false);
    platform::foundation::NotificationCenter::defaultCenter().post(infoDoneNotification, this);
    // Only panels from showInformationForTitle are in the list; others belong to whoever made
    // them. Deletion is deferred because this may be running inside the click of one of the
    // panel's own buttons.
    if (openPanels().removeAll(this) > 0)
        deleteLater();
}

void VXInformationPanel::movieControllerDidLoadMovie(VXMovieController *)
{
    if (m_checkingDownload) {
        // The downloaded file plays: it is the movie from now on.
        m_checkingDownload = false;
        // Without addresses refreshDownloadButton hides the button, so the list is emptied before
        // that call.
        m_videoURLs.clear();
        m_downloader.reset();
        finishStatus(progressDone);
        refreshDownloadButton();
    }
    updateLayoutInstanly(true);
}

// A failure during the check concerns the downloaded file. Any other moves on to the next address,
// and after the last one the index equals the list's size and nothing more is tried.
void VXInformationPanel::movieControllerFaildLoading(VXMovieController *)
{
    if (m_checkingDownload) {
        downloadFailed();
        return;
    }
    ++m_lastVideoURLIndex;
    if (m_lastVideoURLIndex < m_videoURLs.size())
        setMovie(m_videoURLs.at(m_lastVideoURLIndex));
}

// The old button is disconnected first, since it may serve another panel next and a click would
// otherwise start a download here as well. Null takes the button away.
void VXInformationPanel::setDownloadButton(QAbstractButton *button)
{
    if (m_downloadButton)
        disconnect(m_downloadButton, nullptr, this, nullptr);
    m_downloadButton = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &VXInformationPanel::download);
    refreshDownloadButton();
}

void VXInformationPanel::refreshDownloadButton()
{
    if (auto *button = m_downloadButton.data()) {
        // Without a loader installed there is nothing the button could do.
        const bool offered = !m_videoURLs.isEmpty() && VXMovieDownloader::isAvailable();
        button->setVisible(offered);
        // The downloader is kept until the file has been checked, so the button stays disabled
        // through the check too.
        button->setEnabled(offered && !m_downloader);
    }
}

// Does nothing while another download of this panel is running or being checked.
void VXInformationPanel::download()
{
    if (m_videoURLs.isEmpty() || m_downloader)
        return;
    m_downloader = VXMovieDownloader::make();
    if (!m_downloader)
        return;
    // Clears the place for the new file.
    QFile::remove(localMoviePath());
    refreshDownloadButton();
    VXProgressController *progressWindow = VXProgressController::sharedController();
    // The window keeps the record (and its row) after the panel has let go of it.
    m_status = new VXProgress(QVXExtension::localized(m_title), progressWindow);
    progressWindow->addProgressStatus(m_status);
    m_status->setStatusMessage(QVXExtension::localized(QStringLiteral("Downloading")));
    m_status->setProgress(progressRunning);
    // The row can outlive the panel, hence the guarded pointer: cancelling after the panel is gone
    // does nothing here.
    m_status->setCancelBlock([panel = QPointer<VXInformationPanel>(this)] {
        if (panel)
            panel->cancelDownload();
        return true;
    });
    // Started last, so that its reports find m_status set. The remainder keeps the index in range
    // when all addresses have failed: with 3 addresses and index 3 it takes the first.
    m_downloader->start(m_videoURLs.at(m_lastVideoURLIndex % m_videoURLs.size()), localMoviePath(), this);
}

// Only passes the request on; the file, the downloader and the row are dealt with in
// downloadCancelled.
void VXInformationPanel::cancelDownload()
{
    if (m_downloader)
        m_downloader->cancel();
}

void VXInformationPanel::downloadProgressed(double fraction)
{
    if (!m_status)
        return;
    m_status->setProgress(fraction);
    m_status->setStatusMessage(QString());
}

// Letting go of the record makes this the final word: later progress is ignored, and a second
// call, such as the destructor's, changes nothing.
void VXInformationPanel::finishStatus(double progress)
{
    if (!m_status)
        return;
    m_status->setProgress(progress);
    m_status->setStatusMessage(QString());
    m_status = nullptr;
}

void VXInformationPanel::downloadFinished(bool success)
{
    // Taken only when the loader got the whole file from a good answer and it plays as a movie;
    // an error page or a cut-off file must not stay the movie for good.
    if (!success || !QFileInfo::exists(localMoviePath())) {
        downloadFailed();
        return;
    }
    // Set before setMovie, because the controller's callbacks use it to recognise the downloaded
    // file.
    m_checkingDownload = true;
    if (!m_downloadCheckTimer) {
        m_downloadCheckTimer = new QTimer(this);
        m_downloadCheckTimer->setSingleShot(true);
        connect(m_downloadCheckTimer, &QTimer::timeout, this, [this] {
            // The timer is not stopped when the file loads or fails, so it may fire after the
            // matter is settled and must then do nothing.
            if (!m_checkingDownload)
                return;
            platform::foundation::Log::warning(QStringLiteral("the downloaded movie %1 did not load within %2 seconds")
                                                   .arg(localMoviePath())
                                                   .arg(downloadCheckSeconds));
            downloadFailed();
        });
    }
    m_downloadCheckTimer->start(std::chrono::seconds(downloadCheckSeconds));
    setMovie(QUrl::fromLocalFile(localMoviePath()));
}

// The file has to go, since findMovie would take whatever lies at that path for the movie next
// time. The movie now shown is left alone.
void VXInformationPanel::downloadCancelled()
{
    QFile::remove(localMoviePath());
    m_downloader.reset();
    finishStatus(progressCancelled);
    refreshDownloadButton();
}

// Reached from a failed transfer, a file that does not load, and the check timer.
void VXInformationPanel::downloadFailed()
{
    QFile::remove(localMoviePath());
    // Cleared before setMovie below; otherwise a failure of the address would count as one of the
    // download and lead back here.
    m_checkingDownload = false;
    m_downloader.reset();
    finishStatus(progressFailed);
    refreshDownloadButton();
    // Back to the address that was playing.
    if (!m_videoURLs.isEmpty())
        setMovie(m_videoURLs.at(m_lastVideoURLIndex % m_videoURLs.size()));
}
