/*
 * Turns a search term and a chosen engine into an address, shows the results in an embedded web
 * view and sorts out the downloads the pages start. The constructor loads the engine list;
 * windowDidLoad later connects the controls and builds the view, so setters that run earlier only
 * store their values. A search goes from startSearch through searchURL to the view, whose loading
 * reports drive the indicator and the failure message. An accepted download is kept in m_downloads
 * until its state settles, and a completed one passes through handleDownloadedFile to the
 * delegate, the unpacker or the save panel.
 */
#include "library/websearch/VXWebSearchController.h"

#include "library/foundation/VXTempCleaner.h"
#include "library/help/VXTrustedAddress.h"
#include "library/websearch/VXWebSearchControllerDelegate.h"
#include "library/help/VXZipUnpacker.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using platform::foundation::Log;
using platform::foundation::UserDefaults;

namespace {

// An order entry "-Films" is a section titled "Films", not an engine, so an engine's title cannot
// begin with a hyphen.
const QString sectionPrefix = QStringLiteral("-");
const QString termPlaceholder = QStringLiteral("%s");

// The engine's error names said in words; others as they are.
QString plainReason(const QString &error)
{
    // QT_TRANSLATE_NOOP only marks the texts for translation; tr looks them up when a reason is
    // returned. Its context has to stay the class name, or the lookup misses.
    static const std::pair<const char *, const char *> reasons[] = {
        {"CONNECTION_REFUSED", QT_TRANSLATE_NOOP("VXWebSearchController", "the server refused the connection")},
        {"NAME_NOT_RESOLVED", QT_TRANSLATE_NOOP("VXWebSearchController", "the server's name is unknown")},
        {"INTERNET_DISCONNECTED", QT_TRANSLATE_NOOP("VXWebSearchController", "there is no network connection")},
        {"ADDRESS_UNREACHABLE", QT_TRANSLATE_NOOP("VXWebSearchController", "the server cannot be reached")},
        {"TIMED_OUT", QT_TRANSLATE_NOOP("VXWebSearchController", "the server did not answer in time")},
    };
    // Matching by containment lets a name be found inside a longer one, such as "ERR_TIMED_OUT".
    for (const auto &[name, reason] : reasons) {
        if (error.contains(QLatin1String(name)))
            return VXWebSearchController::tr(reason);
    }
    return error;
}

// Runs a modal panel. An empty result means it was cancelled, which the default chooser in the
// constructor turns into nullopt.
QString defaultSavePath(const QString &folder, const QString &name)
{
    platform::appkit::OpenSavePanel panel(platform::appkit::OpenSavePanel::Kind::Save);
    panel.setAllowedFileTypes({QStringLiteral("rar")});
    panel.setDirectoryURL(QUrl::fromLocalFile(folder));
    panel.setNameFieldStringValue(name);
    return panel.runModal() ? panel.URL().toLocalFile() : QString();
}

}  // namespace

VXWebSearchController::VXWebSearchController(QObject *parent)
    : VXWindowController(parent),
      m_downloadMimes({QStringLiteral("zip"), QStringLiteral("rar")}),
      m_savePathChooser([](const QString &folder, const QString &name) -> std::optional<QString> {
          const QString path = defaultSavePath(folder, name);
          return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
      }),
      m_fileRevealer([](const QString &path) {
          // Opens the folder that holds the file, not the file itself, so the archive is shown
          // rather than launched.
          QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
      })
{
    // Runs before any window exists: the engines and defaults keys are ready early, and
    // windowDidLoad fills the menu afterwards.
    setEngineFilename(QStringLiteral("WebSearch.plist"));
}

void VXWebSearchController::setSearchTerm(const QString &term)
{
    m_searchTerm = term;
    // Setting an equal text would still move the cursor and drop the field's undo history. A
    // differing one comes back through textChanged, which merely stores the same term again.
    if (auto *field = outlet<QLineEdit>(QStringLiteral("searchField")); field && field->text() != term)
        field->setText(term);
}

// A missing or unreadable resource leaves an empty map, and so no engines. The keys keep the
// suffix: "WebSearch.plist" gives "WebSearch.plistAutoload" and "WebSearch.plistEngine".
void VXWebSearchController::setEngineFilename(const QString &name)
{
    m_engineFilename = name;
    const QFileInfo info(name);
    const std::optional<QString> path =
        platform::foundation::Bundle::main().pathForResource(info.completeBaseName(), info.suffix());
    QVariantMap file;
    if (path) {
        QString error;
        file = platform::foundation::PropertyList::readFile(*path, &error).value_or(QVariant()).toMap();
    }
    // Two layouts are accepted: a dictionary under "Engines" with an optional "Order" beside it,
    // or a flat file whose own keys are the engine titles.
    const QVariant engines = file.value(QStringLiteral("Engines"));
    setEngines(engines.isValid() ? engines.toMap() : file);
    if (file.contains(QStringLiteral("Order")))
        setEngineOrder(file.value(QStringLiteral("Order")).toStringList());
    m_autoloadDefaultsKey = name + QStringLiteral("Autoload");
    m_engineDefaultsKey = name + QStringLiteral("Engine");
    // The default engine is the first real engine of the menu, never a section title.
    for (const QString &entry : std::as_const(m_engineOrder)) {
        if (!entry.startsWith(sectionPrefix)) {
            UserDefaults::standard().registerDefaults({{m_engineDefaultsKey, entry}});
            break;
        }
    }
}

void VXWebSearchController::setEngines(const QVariantMap &engines)
{
    // An order that is already set stays as it is, so new titles reach the menu only once
    // setEngineOrder names them.
    m_engines = engines;
    if (m_engineOrder.isEmpty())
        setEngineOrder(engines.keys());  // a QVariantMap's keys come sorted
}

void VXWebSearchController::setEngineOrder(const QStringList &order)
{
    m_engineOrder = order;
    updateEngineButton();
}

// Rebuilds the whole menu from the order, which drops the current selection; windowDidLoad
// therefore restores the stored engine after calling this. Without the outlet it does nothing.
void VXWebSearchController::updateEngineButton()
{
    auto *button = outlet<QComboBox>(QStringLiteral("engineButton"));
    if (!button)
        return;
    button->clear();
    for (const QString &entry : std::as_const(m_engineOrder)) {
        if (entry.startsWith(sectionPrefix)) {
            // A section at the very top gets no separator, as there is nothing above it to divide.
            if (button->count() > 0)
                button->insertSeparator(button->count());
            // A section title is shown but cannot be chosen.
            button->addItem(entry.mid(1));
            if (auto *model = qobject_cast<QStandardItemModel *>(button->model()))
                model->item(button->count() - 1)->setEnabled(false);
            continue;
        }
        // An unknown title is still listed; searching with it loads nothing, because searchURL
        // finds no pattern for it.
        if (!m_engines.contains(entry))
            Log::line(QStringLiteral("Warning: No engine found with title: '%1'").arg(entry), Log::Level::Warning);
        button->addItem(entry);
    }
}

QUrl VXWebSearchController::searchURL(const QString &engineTitle, const QString &term) const
{
    const QString pattern = m_engines.value(engineTitle).toString();
    if (pattern.isEmpty() || term.isEmpty())
        return {};
    // Only the first placeholder is replaced; a second "%s" would stay in the pattern and face the
    // strict parse below.
    const qsizetype at = pattern.indexOf(termPlaceholder);
    if (at < 0) {
        Log::warning(QStringLiteral("the search engine '%1' has no place for the search term").arg(engineTitle));
        return {};
    }
    // Encoding keeps the term inside its place in the pattern: "a&b c" becomes "a%26b%20c", so the
    // ampersand cannot begin another query parameter.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(term));
    const QUrl url(QString(pattern).replace(at, termPlaceholder.size(), encoded), QUrl::StrictMode);
    if (!url.isValid() || !VXIsTrustedAddress(url)) {
        Log::warning(QStringLiteral("the search engine '%1' gives no valid https address").arg(engineTitle));
        return {};
    }
    return url;
}

void VXWebSearchController::startSearch()
{
    auto *button = outlet<QComboBox>(QStringLiteral("engineButton"));
    const QString title = button ? button->currentText() : QString();
    // The choice is stored before the address is checked, so it is remembered even when an empty
    // term means nothing is loaded.
    if (!title.isEmpty())
        UserDefaults::standard().setObject(title, m_engineDefaultsKey);
    const QUrl url = searchURL(title, m_searchTerm);
    if (url.isEmpty() || !m_webView)
        return;
    // An empty message hides the previous failure and brings the web view back before the new
    // load.
    showLoadFailure(QString());
    m_webView->load(url);
}

void VXWebSearchController::cancel()
{
    // The delegate is a bare pointer that is not owned here, so it must be reset before its object
    // goes away.
    if (m_delegate)
        m_delegate->webSearchCanceled(this);
}

void VXWebSearchController::windowDidLoad()
{
    if (auto *field = outlet<QLineEdit>(QStringLiteral("searchField"))) {
        // Filled before the connection is made, so this first text does not run the handler.
        field->setText(m_searchTerm);
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_searchTerm = text; });
        connect(field, &QLineEdit::returnPressed, this, &VXWebSearchController::startSearch);
    }
    if (auto *button = outlet<QPushButton>(QStringLiteral("searchButton")))
        connect(button, &QPushButton::clicked, this, &VXWebSearchController::startSearch);
    if (auto *button = outlet<QPushButton>(QStringLiteral("cancelButton")))
        connect(button, &QPushButton::clicked, this, &VXWebSearchController::cancel);
    if (auto *indicator = outlet<QProgressBar>(QStringLiteral("loadingIndicator"))) {
        // An equal minimum and maximum make the bar a busy indicator without a percentage.
        indicator->setRange(0, 0);
        indicator->setVisible(false);
    }

    if (auto *holder = outlet<QWidget>(QStringLiteral("webViewHolder"))) {
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_messageLabel = new QLabel(holder);
        m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
        m_messageLabel->setWordWrap(true);
        m_messageLabel->setAlignment(Qt::AlignCenter);
        // The message includes the page's address and the engine's error text, so markup in them
        // has to appear literally.
        m_messageLabel->setTextFormat(Qt::PlainText);
        m_messageLabel->setVisible(false);
        layout->addWidget(m_messageLabel);
        // A private profile that keeps nothing on disk; its downloads come here.
        if (!m_profile)
            m_profile = new QWebEngineProfile(this);
        // The profile is kept if this runs again, and the unique connection stops a download from
        // then being handled twice.
        connect(m_profile, &QWebEngineProfile::downloadRequested, this, &VXWebSearchController::downloadRequested,
                Qt::UniqueConnection);
        m_webView = new QWebEngineView(holder);
        m_webView->setObjectName(QStringLiteral("webView"));
        // The view owns the page, so the page goes with the view while the profile lives on with
        // the controller.
        auto *page = new QWebEnginePage(m_profile, m_webView);
        m_webView->setPage(page);
        connect(page, &QWebEnginePage::loadingChanged, this, &VXWebSearchController::loadingInfoChanged);
        // Pages that open a window open in this view.
        connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
            // A request whose address fails the check is dropped: no window opens and the current
            // page stays.
            if (m_webView && VXIsTrustedAddress(request.requestedUrl()))
                m_webView->load(request.requestedUrl());
        });
        layout->addWidget(m_webView, 1);
    }

    updateEngineButton();
    if (auto *button = outlet<QComboBox>(QStringLiteral("engineButton"))) {
        // findText gives -1 when the stored engine is no longer in the menu, and the menu then
        // keeps its own selection.
        const int stored = button->findText(UserDefaults::standard().stringForKey(m_engineDefaultsKey));
        if (stored >= 0)
            button->setCurrentIndex(stored);
    }
    // Comes last because startSearch needs both the web view and the restored engine.
    if (!m_searchTerm.isEmpty() && UserDefaults::standard().boolForKey(m_autoloadDefaultsKey))
        startSearch();
}

void VXWebSearchController::loadingInfoChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        setLoading(true);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    // A stopped load counts as ended, not as failed, so no message replaces the page.
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        setLoading(false);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // The indicator goes off for every failure, including those that show no message.
        setLoading(false);
        // A download also ends the page's load, as aborted: that is no failure to show.
        if (info.errorDomain() != QWebEngineLoadingInfo::NoErrorDomain && !info.errorString().contains(QLatin1String("ABORTED")))
            showLoadFailure(tr("%1 could not be loaded: %2.\n\nCheck the connection and search again.")
                                .arg(info.url().toDisplayString(), plainReason(info.errorString())));
        break;
    }
}

void VXWebSearchController::setLoading(bool loading)
{
    if (auto *indicator = outlet<QProgressBar>(QStringLiteral("loadingIndicator")))
        indicator->setVisible(loading);
    // Sent even when the window has no indicator, so listeners can rely on it alone.
    emit loadingChanged(loading);
}

// The label and the web view share one layout and exactly one of them is shown: the label for a
// message, the view for an empty one.
void VXWebSearchController::showLoadFailure(const QString &message)
{
    if (!m_messageLabel || !m_webView)
        return;
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
    m_webView->setVisible(message.isEmpty());
}

QWebEngineView *VXWebSearchController::webView() const
{
    return m_webView;
}

QString VXWebSearchController::loadFailureMessage() const
{
    // isHidden reads the label's own flag, so the message is reported even while the window around
    // it is not on screen; isVisible would say no there.
    return m_messageLabel && !m_messageLabel->isHidden() ? m_messageLabel->text() : QString();
}

// Reduces the type to its bare subtype and compares that whole. "application/x-rar-compressed;
// v=1" goes to "x-rar-compressed", "rar-compressed" and then "rar", which matches;
// "application/octet-stream" stays "octet-stream" and does not.
bool VXWebSearchController::isDownloadType(const QString &mimeType) const
{
    QString subtype = mimeType.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('/'), 1).trimmed().toLower();
    for (const QString &prefix : {QStringLiteral("x-"), QStringLiteral("vnd.")}) {
        if (subtype.startsWith(prefix))
            subtype.remove(0, prefix.size());
    }
    if (subtype.endsWith(QLatin1String("-compressed")))
        subtype.chop(int(qstrlen("-compressed")));
    return m_downloadMimes.contains(subtype);
}

// Both slash styles count as folder separators whatever the platform. "subs/..my:film.zip" becomes
// "..my:film.zip", then "..myfilm.zip", then "myfilm.zip".
QString VXWebSearchController::plainFileName(const QString &suggestion)
{
    QString name = suggestion.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    // Runs before the dots are stripped, since a control character in front of a dot would
    // otherwise shield it from the loop.
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QLatin1Char(':'); });
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.trimmed();
}

// The extension wins over the content: "film.zip" is a ZIP archive without the file being opened,
// while "film.srt" or an empty suggestion is judged by its first bytes.
VXWebSearchController::DownloadKind VXWebSearchController::kindOfDownload(const QString &path, const QString &filenameSuggestion)
{
    const QString extension = QFileInfo(filenameSuggestion).suffix();
    if (extension.toLower() == QLatin1String("zip"))
        return DownloadKind::ZipArchive;
    if (extension.toLower() == QLatin1String("rar"))
        return DownloadKind::RarArchive;
    QFile file(path);
    // A file that cannot be opened gives no bytes, matches neither signature and ends up as Plain.
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(7) : QByteArray();
    if (start.startsWith("PK"))
        return DownloadKind::ZipArchive;
    // The length is given because the signature ends in a zero byte, which would be lost if the
    // literal were measured as a C string.
    if (start == QByteArray("Rar!\x1a\x07\x00", 7))
        return DownloadKind::RarArchive;
    return DownloadKind::Plain;
}

void VXWebSearchController::handleDownloadedFile(const QString &path, const QString &filenameSuggestion)
{
    switch (kindOfDownload(path, filenameSuggestion)) {
    case DownloadKind::Plain:
        if (m_delegate)
            m_delegate->webSearchFinishedDownloading(this, path);
        break;
    case DownloadKind::ZipArchive:
        unpackArchive(path);
        break;
    case DownloadKind::RarArchive:
        offerRarArchive(path, filenameSuggestion);
        break;
    }
}

// The delegate receives the folder, not the archive. On failure it is not called, and only the log
// tells of it.
void VXWebSearchController::unpackArchive(const QString &path)
{
    const std::optional<QString> folder = VXTempCleaner::tempURLWithExtension(std::nullopt);
    VXZipUnpacker unpacker;
    if (folder && unpacker.unpack(path, *folder)) {
        // The folder is registered for cleaning only after it unpacked fully; a failed one is
        // deleted right here instead.
        VXTempCleaner::sharedTempCleaner().addFile(*folder);
        if (m_delegate)
            m_delegate->webSearchFinishedDownloading(this, *folder);
        return;
    }
    // Nothing half-written is handed on or left behind.
    if (folder)
        QDir(*folder).removeRecursively();
    Log::line(QStringLiteral("Warning: Unzipping %1 failed").arg(path), Log::Level::Warning);
    if (!unpacker.error().isEmpty())
        Log::warning(unpacker.error());
}

void VXWebSearchController::offerRarArchive(const QString &path, const QString &filenameSuggestion)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The suggestion is empty when plainFileName left nothing usable; the archive was then
    // recognised by its signature alone.
    const QString name = filenameSuggestion.isEmpty() ? QStringLiteral("Subtitle.rar") : filenameSuggestion;
    const std::optional<QString> target = m_savePathChooser(downloads, name);
    // On cancel the archive stays in its temporary folder, which downloadRequested has already
    // registered for cleaning.
    if (!target)
        return;
    // The revealer runs only when the archive is at its target and gone from the temporary folder,
    // whether by a rename or by a copy and a removal.
    if (QFile::rename(path, *target) || (QFile::copy(path, *target) && QFile::remove(path)))
        m_fileRevealer(*target);
}

void VXWebSearchController::downloadRequested(QWebEngineDownloadRequest *request)
{
    if (!isDownloadType(request->mimeType())) {
        request->cancel();
        return;
    }
    const std::optional<QString> folder = VXTempCleaner::tempURLWithExtension(std::nullopt);
    if (!folder) {
        request->cancel();
        return;
    }
    // Registered before any byte arrives, so the folder is covered even if the download is later
    // interrupted.
    VXTempCleaner::sharedTempCleaner().addFile(*folder);
    const QString suggestion = plainFileName(request->suggestedFileName());
    const QString fileName = suggestion.isEmpty() ? QStringLiteral("download") : suggestion;
    // The folder and name have to be set before accept, after which the request no longer takes
    // them.
    request->setDownloadDirectory(*folder);
    request->setDownloadFileName(fileName);
    // Stores the cleaned suggestion beside the real path. When it is empty the file is called
    // "download", and the empty suggestion still tells the later steps to go by content and use
    // their own default name.
    m_downloads.insert(request, {*folder + QLatin1Char('/') + fileName, suggestion});
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, [this, request] { downloadStateChanged(request); });
    // Accepted last, so the entry and the connection exist before the first state change can
    // arrive.
    request->accept();
}

void VXWebSearchController::downloadStateChanged(QWebEngineDownloadRequest *request)
{
    const auto found = m_downloads.constFind(request);
    // A request that has already settled has no entry any more, so later state changes are
    // ignored.
    if (found == m_downloads.constEnd())
        return;
    // A copy, because removing the entry below would leave a reference dangling.
    const Download download = found.value();
    switch (request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        // Removed before handling, as the save panel can run its own event loop and let another
        // state change in meanwhile.
        m_downloads.remove(request);
        handleDownloadedFile(download.path, download.filenameSuggestion);
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
    case QWebEngineDownloadRequest::DownloadInterrupted:
        m_downloads.remove(request);
        // A cancelled or interrupted download is only logged; the delegate hears nothing of it.
        Log::line(QStringLiteral("download:didFailWithError"), Log::Level::Warning);
        Log::warning(request->interruptReasonString());
        break;
    default:
        break;
    }
}
