/*
 * Tests the web search controller from its engine menu to the handling of a finished download. The
 * first tests call its steps directly: building the menu, forming search addresses, judging types
 * and names, and passing files on. The last one drives the same steps through the real web view
 * against a local server. A recording delegate and two callbacks, for choosing a save path and
 * revealing a file, take the place of the user interface. The chosen engine is kept in the
 * standard user defaults, which the tests share.
 */
#include "HelpTestFiles.h"
#include "support/LocalHttpServer.h"

#include "library/websearch/VXWebSearchController.h"
#include "library/websearch/VXWebSearchControllerDelegate.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using testsupport::LocalHttpServer;

namespace {

// Copies a fixture, since handling a download may move it.
QString downloaded(const QTemporaryDir &folder, const char *fixture, const QString &name)
{
    // QFile::copy does not overwrite, so each copy in one folder needs a name of its own.
    const QString path = folder.path() + QLatin1Char('/') + name;
    QFile::copy(helptest::archive(fixture), path);
    return path;
}

// Counts cancellations and keeps the finished paths in order, so a test can also check that
// nothing was reported.
struct RecordingSearchDelegate : VXWebSearchControllerDelegate {
    int canceled = 0;
    QStringList finished;
    void webSearchCanceled(VXWebSearchController *) override { ++canceled; }
    void webSearchFinishedDownloading(VXWebSearchController *, const QString &path) override { finished << path; }
};

// Gives the menu as plain texts, with "---" for a separator. Qt marks separators through the
// accessible description role; their item text alone would not tell them apart from an empty
// entry.
QStringList itemTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator") ? QStringLiteral("---")
                                                                                                          : box->itemText(i));
    return texts;
}

}  // namespace

TEST(WebSearchController, LoadsTheEnginesAndBuildsTheMenuWithSections)
{
    // As on a first start: no engine chosen yet (a search of an earlier test stored its engine).
    platform::foundation::UserDefaults::standard().removeObject(QStringLiteral("WebSearch.plistEngine"));
    VXWebSearchController controller;
    EXPECT_EQ(controller.engineFilename(), QStringLiteral("WebSearch.plist"));
    // Both defaults keys are the engine file's name plus a suffix, so controllers using the same
    // file share the stored choice.
    EXPECT_EQ(controller.engineDefaultsKey(), QStringLiteral("WebSearch.plistEngine"));
    EXPECT_EQ(controller.autoloadDefaultsKey(), QStringLiteral("WebSearch.plistAutoload"));
    EXPECT_EQ(controller.downloadMimes(), QStringList({QStringLiteral("zip"), QStringLiteral("rar")}));
    ASSERT_FALSE(controller.engines().isEmpty());
    // The first engine of the menu is the default, not the section title before it.
    EXPECT_EQ(platform::foundation::UserDefaults::standard().stringForKey(controller.engineDefaultsKey()),
              controller.engineOrder().at(1));

    // Asking for the window comes first, since the outlets looked up below belong to it.
    ASSERT_NE(controller.window(), nullptr);
    auto *button = controller.outlet<QComboBox>(QStringLiteral("engineButton"));
    ASSERT_NE(button, nullptr);
    // The engines are set before the order, because the titles in the order are looked up among
    // them.
    controller.setEngines({{QStringLiteral("Alpha"), QStringLiteral("https://a.example/?q=%s")},
                           {QStringLiteral("Beta"), QStringLiteral("https://b.example/?q=%s")}});
    // A leading "-" makes a section title and is not shown. A section at the very top gets no
    // separator before it.
    controller.setEngineOrder({QStringLiteral("-Subtitles"), QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(itemTexts(button), QStringList({QStringLiteral("Subtitles"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    auto *model = qobject_cast<QStandardItemModel *>(button->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(0)->isEnabled()) << "a section title cannot be chosen";

    platform::foundation::LogCapture log;
    // Here the section follows an entry, so a separator precedes its title. "Gamma" has no engine:
    // it is logged but still listed.
    controller.setEngineOrder({QStringLiteral("Alpha"), QStringLiteral("-More"), QStringLiteral("Gamma")});
    EXPECT_EQ(itemTexts(button), QStringList({QStringLiteral("Alpha"), QStringLiteral("---"), QStringLiteral("More"), QStringLiteral("Gamma")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: No engine found with title: 'Gamma'")));
}

TEST(WebSearchController, SearchAddresses)
{
    VXWebSearchController controller;
    // "%s" marks the place of the search term. Plain and Local both use http, which is accepted
    // for the loopback address but not for another host; the test with the local server depends on
    // this.
    controller.setEngines({{QStringLiteral("Safe"), QStringLiteral("https://s.example/find?q=%s&lang=en")},
                           {QStringLiteral("Twice"), QStringLiteral("https://t.example/?q=%s&again=%s")},
                           {QStringLiteral("Plain"), QStringLiteral("http://p.example/?q=%s")},
                           {QStringLiteral("Local"), QStringLiteral("http://127.0.0.1:8/?q=%s")},
                           {QStringLiteral("NoTerm"), QStringLiteral("https://n.example/")}});
    platform::foundation::LogCapture log;
    // In "Movie & co/2" the blank becomes %20, "&" becomes %26 and "/" becomes %2F. The term
    // therefore stays a single value, and the "&lang=en" after it is still a separate parameter.
    // An empty address means that no search can be made.
    const struct {
        const char *engine, *term, *url;
    } cases[] = {
        {"Safe", "Movie & co/2", "https://s.example/find?q=Movie%20%26%20co%2F2&lang=en"},
        {"Twice", "x", ""},        // the second %s is no valid address
        {"Safe", "", ""},          // no term: nothing
        {"Missing", "x", ""},      // no such engine
        {"NoTerm", "x", ""},       // no place for the term
        {"Plain", "x", ""},        // not over https
        {"Local", "x", "http://127.0.0.1:8/?q=x"},
    };
    for (const auto &entry : cases) {
        // Compares the encoded form, since the default text form of a QUrl decodes some escapes,
        // such as %20.
        EXPECT_EQ(controller.searchURL(QString::fromUtf8(entry.engine), QString::fromUtf8(entry.term)).toEncoded().toStdString(),
                  std::string(entry.url))
            << entry.engine << " " << entry.term;
    }
}

TEST(WebSearchController, DownloadTypesNamesAndKinds)
{
    VXWebSearchController controller;
    // Parameters after the semicolon do not count, so "application/zip; charset=binary" is a
    // download. Neither gzip nor the general octet-stream type is one.
    for (const auto &[type, downloads] : std::initializer_list<std::pair<const char *, bool>>{
             {"application/zip", true}, {"application/x-zip-compressed", true}, {"application/x-rar-compressed", true},
             {"application/vnd.rar", true}, {"application/zip; charset=binary", true}, {"application/x-gzip", false},
             {"text/html", false}, {"application/octet-stream", false}, {"", false}}) {
        EXPECT_EQ(controller.isDownloadType(QString::fromLatin1(type)), downloads) << type;
    }
    // The name is cut to its last path part, with the backslash counting as a separator too, and
    // then loses leading dots, control characters and colons. "../../.bashrc" becomes ".bashrc"
    // and then "bashrc"; "..." leaves nothing. The literal with \x01 is split because the
    // following "b" would otherwise be read as another hexadecimal digit.
    for (const auto &[suggestion, name] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Movie.srt.zip", "Movie.srt.zip"}, {"../../.bashrc", "bashrc"}, {"/etc/passwd", "passwd"},
             {"..\\evil.zip", "evil.zip"}, {"...", ""}, {"a\x01" "b.rar", "ab.rar"}, {"C:evil.zip", "Cevil.zip"}}) {
        EXPECT_EQ(VXWebSearchController::plainFileName(QString::fromLatin1(suggestion)), QString::fromLatin1(name)) << suggestion;
    }
    QTemporaryDir folder;
    using Kind = VXWebSearchController::DownloadKind;
    // The copies have names without an extension, so the kind can come just from the suggested
    // name or from the first bytes of the file.
    const struct {
        const char *fixture, *name, *suggestion;
        Kind kind;
    } cases[] = {
        {"deflated.zip", "a", "Subtitles.ZIP", Kind::ZipArchive},   // capitals
        {"deflated.zip", "b", "", Kind::ZipArchive},                // "PK" without a name
        {"subtitle.rar", "c", "", Kind::RarArchive},                // the RAR signature
        {"subtitle.rar", "d", "Subtitles.RAR", Kind::RarArchive},
        {"plain.srt", "e", "", Kind::Plain},
        {"plain.srt", "f", "Movie.srt", Kind::Plain},
    };
    for (const auto &entry : cases) {
        const QString path = downloaded(folder, entry.fixture, QString::fromLatin1(entry.name));
        EXPECT_EQ(VXWebSearchController::kindOfDownload(path, QString::fromLatin1(entry.suggestion)), entry.kind) << entry.name;
    }
    // Four bytes are the beginning of the RAR signature but not all of it, so this short file
    // counts as plain.
    EXPECT_EQ(VXWebSearchController::kindOfDownload(helptest::writeFile(folder.path(), QStringLiteral("short"), "Rar!"), QString()),
              Kind::Plain);
}

TEST(WebSearchController, FinishedDownloadsGoToTheDelegate)
{
    QTemporaryDir folder;
    VXWebSearchController controller;
    RecordingSearchDelegate delegate;
    controller.setDelegate(&delegate);
    QStringList offered;
    // Records the name offered and answers at once, as a user accepting the save dialog would. The
    // "saved-" prefix tells the saved file from the download in the same folder.
    controller.setSavePathChooser([&](const QString &downloads, const QString &name) -> std::optional<QString> {
        offered << name;
        return folder.path() + QStringLiteral("/saved-") + name;
    });
    QStringList revealed;
    controller.setFileRevealer([&](const QString &path) { revealed << path; });

    // A plain file as it is.
    const QString plain = downloaded(folder, "plain.srt", QStringLiteral("plain"));
    // The delegate gets the very path of the download: a plain file is neither moved nor renamed.
    controller.handleDownloadedFile(plain, QString());
    ASSERT_EQ(delegate.finished, QStringList({plain}));

    // An archive unpacked into a new private folder.
    controller.handleDownloadedFile(downloaded(folder, "deflated.zip", QStringLiteral("PK-without-extension")), QString());
    ASSERT_EQ(delegate.finished.size(), 2);
    const QString unpacked = delegate.finished.last();
    EXPECT_TRUE(QFileInfo::exists(unpacked + QStringLiteral("/Movie/Movie.srt")));
    EXPECT_EQ(QFileInfo(unpacked).fileName().size(), 10);

    // A refused archive: logged, its folder gone, the delegate told nothing.
    platform::foundation::LogCapture log;
    const QString hostile = downloaded(folder, "parent.zip", QStringLiteral("hostile.zip"));
    // Lists the neighbours of the earlier unpacked folder before the refused archive is handled.
    // Comparing with the list afterwards shows whether a new folder was left behind.
    const QStringList before = QDir(QFileInfo(unpacked).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    controller.handleDownloadedFile(hostile, QStringLiteral("hostile.zip"));
    EXPECT_EQ(delegate.finished.size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Unzipping %1 failed").arg(hostile)));
    EXPECT_EQ(QDir(QFileInfo(unpacked).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);

    // A RAR archive offered for saving, as "Subtitle.rar" when the server named none.
    controller.handleDownloadedFile(downloaded(folder, "subtitle.rar", QStringLiteral("rar")), QString());
    controller.handleDownloadedFile(downloaded(folder, "subtitle.rar", QStringLiteral("rar2")), QStringLiteral("Film.rar"));
    EXPECT_EQ(offered, QStringList({QStringLiteral("Subtitle.rar"), QStringLiteral("Film.rar")}));
    EXPECT_EQ(revealed, QStringList({folder.path() + QStringLiteral("/saved-Subtitle.rar"), folder.path() + QStringLiteral("/saved-Film.rar")}));
    EXPECT_TRUE(QFileInfo::exists(revealed.first()));
    // The download is gone from its old place, so it was moved and not copied.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/rar")));
    EXPECT_EQ(delegate.finished.size(), 2);

    controller.cancel();
    EXPECT_EQ(delegate.canceled, 1);
}

namespace {

// A port nothing listens on: taken from a server that is closed again.
quint16 closedPort()
{
    QTcpServer server;
    // Without a port given, the system picks a free one. After close() a connection to it is
    // refused, which gives a load failure without any outside network.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

}  // namespace

// The web view itself, against a local server: result pages, downloads and a page that cannot
// load.
TEST(WebSearchController, SearchesAndDownloadsFromALocalServer)
{
    // Serves a result page, a ZIP archive and a gzip file. The archive's header suggests a name
    // with a parent folder and a capital extension, so both the cleaning of names and the
    // comparison without regard to case take part.
    LocalHttpServer server;
    server.serve(QStringLiteral("/search"), {200, {{"Content-Type", "text/html"}},
                                             "<html><body><h1>Results</h1><a href=\"/Movie.zip\">Movie</a></body></html>"});
    const QByteArray zip = helptest::readFile(helptest::archive("deflated.zip"));
    server.serve(QStringLiteral("/Movie.zip"),
                 {200, {{"Content-Type", "application/zip"}, {"Content-Disposition", "attachment; filename=\"../Movie.ZIP\""}}, zip});
    server.serve(QStringLiteral("/data.gz"), {200, {{"Content-Type", "application/x-gzip"}}, "not wanted"});

    VXWebSearchController controller;
    RecordingSearchDelegate delegate;
    controller.setDelegate(&delegate);
    // The address of the local server uses http, which is accepted here because it is a loopback
    // address.
    controller.setEngines({{QStringLiteral("Local"), server.url(QStringLiteral("/search")).toString() + QStringLiteral("?q=%s")},
                           {QStringLiteral("Offline"), QStringLiteral("http://127.0.0.1:%1/?q=%s").arg(closedPort())}});
    controller.setEngineOrder({QStringLiteral("Local"), QStringLiteral("Offline")});
    controller.showWindow();
    auto *field = controller.outlet<QLineEdit>(QStringLiteral("searchField"));
    auto *engines = controller.outlet<QComboBox>(QStringLiteral("engineButton"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(controller.webView(), nullptr);

    bool loading = false;
    int loads = 0;
    // Counts a load when loading turns false, so loads is the number of loads that ended, whether
    // they succeeded or failed.
    QObject::connect(&controller, &VXWebSearchController::loadingChanged, [&](bool now) {
        loading = now;
        if (!now)
            ++loads;
    });
    // The order has no section titles, so the menu indexes match the engines: 0 is Local and 1 is
    // Offline.
    engines->setCurrentIndex(0);
    QTest::keyClicks(field, QStringLiteral("Movie"));
    QTest::keyClick(field, Qt::Key_Return);
    // qWaitFor runs the event loop while it waits, which the web view and the server need to make
    // progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads >= 1; }, 30000));
    // The recorded path comes without the query, so the term typed above does not appear in it.
    EXPECT_EQ(server.requestedPaths().value(0), QStringLiteral("/search"));
    EXPECT_EQ(controller.loadFailureMessage(), QString());
    EXPECT_EQ(platform::foundation::UserDefaults::standard().stringForKey(controller.engineDefaultsKey()), QStringLiteral("Local"));

    // A ZIP archive named "../Movie.ZIP" by the server: downloaded under a plain name, unpacked.
    controller.webView()->load(server.url(QStringLiteral("/data.gz")));
    controller.webView()->load(server.url(QStringLiteral("/Movie.zip")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (delegate.finished.size()) == (1); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(delegate.finished.first() + QStringLiteral("/Movie/Movie.srt")));

    // No server: a plain message naming the address, the indicator stopped; the search can be
    // repeated.
    engines->setCurrentIndex(1);
    // Earlier loads have already raised the counter, so the check below compares with its value
    // from just before the failing search.
    const int before = loads;
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.loadFailureMessage().isEmpty(); }, 30000));
    EXPECT_TRUE(controller.loadFailureMessage().contains(QStringLiteral("127.0.0.1"))) << controller.loadFailureMessage().toStdString();
    EXPECT_TRUE(controller.loadFailureMessage().contains(QStringLiteral("the server refused the connection")));
    EXPECT_FALSE(loading);
    EXPECT_GT(loads, before);
    EXPECT_FALSE(controller.outlet<QProgressBar>(QStringLiteral("loadingIndicator"))->isVisible());
    engines->setCurrentIndex(0);
    QTest::keyClick(field, Qt::Key_Return);
    // Checked before the event loop runs again: the new search itself clears the old message,
    // without waiting for a page.
    EXPECT_EQ(controller.loadFailureMessage(), QString());
    // Two requests are expected: the first search and this repeat. The Offline search never
    // reached this server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestedPaths().count(QStringLiteral("/search")) == 2; }, 30000));
    EXPECT_EQ(delegate.finished.size(), 1) << "the gzip file was not taken";
}
