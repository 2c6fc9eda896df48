/*
 * Tests the panels of the tips, from the arithmetic of their layout up to whole downloads. The
 * layout is checked alone with a fixed text height; panels are then built from the shipped tips
 * and from FixtureBundle, whose files and local server decide which movie, subtitles and addresses
 * a panel finds. Downloads run through FakeDownloader, where a test picks the bytes and the
 * ending, and through the file loader against the server. Languages, tips folder and downloader
 * factory are process-wide and are reset after use. A movie left at the local path would change
 * what the next panel plays.
 */
#include "HelpTestFiles.h"
#include "support/LocalHttpServer.h"

#include "library/controls/VXButton.h"
#include "library/help/VXInformationLayout.h"
#include "library/help/VXInformationPanel.h"
#include "library/help/VXProgress.h"
#include "library/help/VXProgressController.h"
#include "library/movies/VXLoaderMovieDownloader.h"
#include "library/movies/VXMovieController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using testsupport::LocalHttpServer;

namespace {

using platform::foundation::UserDefaults;
using Parts = VXInformationLayout::Parts;

// Ignores the width it is given, so the expected frames do not depend on fonts.
double textOfHeight100(double) { return 100; }

// Writes what it was given into the destination, then reports as told, on a later pass.
class FakeDownloader : public VXMovieDownloader {
public:
    // Chosen apart from the content, so a test can report success for bytes that are no movie, or
    // failure for a whole one.
    enum class Ending { Success, Failure, Cancel };
    // These are static because the factory creates the downloader out of the test's reach. A test
    // sets them before the click that starts the download.
    static inline QByteArray content;
    static inline Ending ending = Ending::Success;
    static inline QList<QUrl> requested;

    void start(const QUrl &url, const QString &destination, Listener *listener) override
    {
        requested << url;
        m_listener = listener;
        // Written before any report, so the file is in place when the listener hears of the end.
        // The path is split because writeFile joins folder and name again.
        helptest::writeFile(QFileInfo(destination).absolutePath(), QFileInfo(destination).fileName(), content);
        // The delay of 0 lets start() return first, so a test can look at the running state after
        // its click. With m_context as the receiver, the call is dropped if the downloader is
        // destroyed before the timer fires.
        QTimer::singleShot(0, &m_context, [this] {
            m_listener->downloadProgressed(0.5);
            // A cancelled download has a call of its own and is not reported as a failed finish;
            // the panel records the two with different progress values.
            if (ending == Ending::Cancel)
                m_listener->downloadCancelled();
            else
                m_listener->downloadFinished(ending == Ending::Success);
        });
    }
    void cancel() override {}

private:
    // Set by start() for the later report; it is not deleted here.
    Listener *m_listener = nullptr;
    QObject m_context;
};

// A bundle of tips written for the test: "Streamed" plays from the local server's addresses and
// has English subtitles; "Dubbed" has German ones.
struct FixtureBundle {
    QTemporaryDir folder;
    LocalHttpServer server;
    FixtureBundle()
    {
        const QString root = folder.path();
        // writeFile creates no folders, so the language folders have to exist before the subtitles
        // are written.
        QDir(root).mkpath(QStringLiteral("en.lproj"));
        QDir(root).mkpath(QStringLiteral("de.lproj"));
        const QByteArray clip = helptest::readFile(helptest::dataFile(QStringLiteral("movie/Clip.mov")));
        // An error page of 300000 bytes, so a small size cannot be what gives it away.
        server.serve(QStringLiteral("/first.mov"), {404, {{"Content-Type", "text/html"}}, QByteArray(300000, 'x')});
        server.serve(QStringLiteral("/second.mov"), {200, {{"Content-Type", "video/quicktime"}}, clip});
        // Of these five lines two are usable, the first and the last. Their order matters: the
        // failing address comes first, so the panel has to move on to the second.
        const QByteArray addresses = server.url(QStringLiteral("/first.mov")).toEncoded() + "\n\nno address here\n" +
                                     "http://198.51.100.7/plain-http.mov\n" + server.url(QStringLiteral("/second.mov")).toEncoded() + "\n";
        helptest::writeFile(root, QStringLiteral("Streamed.url"), addresses);
        // A single cue, from 0.5 to 2 seconds, which is why one subtitle is expected later.
        const QByteArray subtitles = "1\n00:00:00,500 --> 00:00:02,000\nHello\n";
        helptest::writeFile(root + QStringLiteral("/en.lproj"), QStringLiteral("Streamed.srt"), subtitles);
        // The movie lies at the root while its subtitles lie in the language folder, so the folder
        // alone tells the subtitles' language.
        QFile::copy(helptest::dataFile(QStringLiteral("movie/Clip.mov")), root + QStringLiteral("/Dubbed.mov"));
        helptest::writeFile(root + QStringLiteral("/de.lproj"), QStringLiteral("Dubbed.srt"), subtitles);
        helptest::writeFile(root, QStringLiteral("Dubbed.html"), "<p>Text</p>");
        // Comes last, when the files are complete, so a panel built afterwards finds them all.
        VXInformationPanel::setInformationBundle(root);
    }
    // A destructor's body runs before the members are destroyed, so the tips folder is switched
    // back while the temporary one still exists.
    ~FixtureBundle() { VXInformationPanel::setInformationBundle(platform::foundation::Bundle::main().path() + QStringLiteral("/Informations")); }
};

// The record of the download the panel has just started, as the progress window lists it.
VXProgress *runningRecord(const VXInformationPanel &panel)
{
    VXProgress *record = panel.status();
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is noted here
    // and null is returned by hand.
    EXPECT_NE(record, nullptr);
    if (!record)
        return nullptr;
    EXPECT_EQ(record->title(), panel.title());
    EXPECT_EQ(record->statusMessage(), QStringLiteral("Downloading"));
    // Nothing has been reported yet, so this holds only if the record is fetched right after the
    // click, before events run.
    EXPECT_TRUE(record->indeterminate());
    // The newest record stands last in the list of the progress window.
    EXPECT_EQ(VXProgressController::sharedController()->progressStati().last(), record);
    return record;
}

}  // namespace

TEST(InformationLayout, StacksThePartsAtTheirWidths)
{
    // Only a text: laid out at the whole width, the container exactly as high.
    VXInformationLayout text(Parts{std::nullopt, std::nullopt, std::nullopt, true}, 560, textOfHeight100);
    EXPECT_EQ(text.text(), QRectF(0, 0, 560, 100));
    EXPECT_EQ(text.container(), QSizeF(560, 100));

    // The movie is narrower than the 900 allowed, so it keeps its size and the container shrinks
    // to 640.
    VXInformationLayout movie(Parts{QSizeF(640, 360), std::nullopt, std::nullopt, false}, 900, textOfHeight100);
    EXPECT_EQ(movie.movie(), QRectF(0, 0, 640, 360));
    EXPECT_EQ(movie.container(), QSizeF(640, 360));

    // The widest part, the image with 800, sets the width of action and text. Parts are 4 apart:
    // 360 + 4 = 364 for the image, 364 + 400 + 4 = 768 for the action, 768 + 30 + 4 = 802 for the
    // text, and 902 in total.
    VXInformationLayout all(Parts{QSizeF(640, 360), QSizeF(800, 400), 30.0, true}, 900, textOfHeight100);
    EXPECT_EQ(all.movie(), QRectF(0, 0, 640, 360));
    EXPECT_EQ(all.image(), QRectF(0, 364, 800, 400));
    EXPECT_EQ(all.action(), QRectF(0, 768, 800, 30));
    EXPECT_EQ(all.text(), QRectF(0, 802, 800, 100));
    EXPECT_EQ(all.container(), QSizeF(800, 360 + 4 + 400 + 4 + 30 + 4 + 100));

    // In numbers: 1280 x 720 scaled by 900 / 1280 is 506.25 high; 320 x 240 is not enlarged
    // although the container is 480 wide; 1000 x 500 scaled by 0.6 gives 600 x 300.
    const struct {
        QSizeF movie;
        double maxWidth;
        QRectF frame;
        double width;
    } movies[] = {
        {QSizeF(0, 0), 900, QRectF(0, 0, 900, 506.25), 900},   // no size known: 1280 x 720 scaled in
        {QSizeF(320, 240), 900, QRectF(0, 0, 320, 240), 480},  // small: at its size, the panel 480 wide
        {QSizeF(1000, 500), 600, QRectF(0, 0, 600, 300), 600},  // large: scaled down
    };
    for (const auto &entry : movies) {
        VXInformationLayout layout(Parts{entry.movie, std::nullopt, std::nullopt, false}, entry.maxWidth, textOfHeight100);
        EXPECT_EQ(layout.movie(), entry.frame) << entry.movie.width();
        EXPECT_EQ(layout.container().width(), entry.width);
    }
    // The least width of 480 holds even when there is nothing to show.
    EXPECT_EQ(VXInformationLayout(Parts{}, 900, textOfHeight100).container(), QSizeF(480, 0)) << "no parts: no height";
}

TEST(InformationPanel, BuildsTheShippedTips)
{
    VXInformationPanel templates(QStringLiteral("Templates"));
    ASSERT_NE(templates.container(), nullptr);
    EXPECT_EQ(templates.outlet<QLabel>(QStringLiteral("subtitleTF"))->text(),
              QStringLiteral("Start from a template and drop your photos on it"));
    ASSERT_NE(templates.movieController(), nullptr);
    // The movie comes as a file with the tip, so there is no list of addresses and nothing to
    // download.
    EXPECT_TRUE(templates.movie().isLocalFile());
    EXPECT_TRUE(templates.movieController()->showSubtitle()) << "subtitles outside en.lproj are shown";
    EXPECT_FALSE(templates.textURL().isEmpty());
    EXPECT_TRUE(templates.videoURLs().isEmpty());

    VXInformationPanel effects(QStringLiteral("Effects"));
    // This tip has a picture and no movie, so no movie controller is made.
    EXPECT_EQ(effects.movieController(), nullptr);
    ASSERT_FALSE(effects.image().isNull());
    // The same least width as in the layout test: a picture narrower than 480 does not narrow the
    // panel.
    const int width = std::max(480, effects.image().width());
    EXPECT_EQ(effects.container()->width(), width);
    auto *text = effects.part<QTextBrowser>(QStringLiteral("textView"));
    EXPECT_EQ(text->geometry().top(), effects.image().height() + 4);
    // QRect::bottom() is top + height - 1, hence the + 1 to get the height of the container.
    EXPECT_EQ(effects.container()->height(), text->geometry().bottom() + 1);

    VXInformationPanel exportTip(QStringLiteral("Export"));
    QStringList requested;
    // The panel passes on the name of the tip's action; acting on it is left to whoever is
    // connected.
    QObject::connect(&exportTip, &VXInformationPanel::actionRequested, [&](const QString &action) { requested << action; });
    auto *action = exportTip.part<VXButton>(QStringLiteral("actionButton"));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isHidden());
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(requested, QStringList({QStringLiteral("showExport:")}));
}

TEST(InformationPanel, AddressListsSubtitlesAndFallingBack)
{
    FixtureBundle bundle;
    // Set before the panel is built, because the language decides which subtitles it picks up.
    platform::foundation::Bundle::setPreferredLanguages({QStringLiteral("en")});
    VXInformationPanel streamed(QStringLiteral("Streamed"));
    // Blank lines, text that is no address and plain http from elsewhere are left out.
    ASSERT_EQ(streamed.videoURLs().size(), 2);
    EXPECT_TRUE(streamed.subtitlePath().contains(QStringLiteral("en.lproj")));
    ASSERT_NE(streamed.movieController(), nullptr);
    EXPECT_FALSE(streamed.movieController()->showSubtitle()) << "English subtitles are loaded but hidden";
    // The one cue of the fixture was read, so hidden does not mean missing.
    EXPECT_EQ(streamed.movieController()->subtitles().size(), 1);
    // The first address answers with an error page: the second one plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (streamed.movie()) == (streamed.videoURLs().at(1)); }, 20000));

    // The change is meant for the next panel; the one above has already chosen its subtitles.
    platform::foundation::Bundle::setPreferredLanguages({QStringLiteral("de")});
    VXInformationPanel dubbed(QStringLiteral("Dubbed"));
    EXPECT_TRUE(dubbed.subtitlePath().contains(QStringLiteral("de.lproj")));
    EXPECT_TRUE(dubbed.movieController()->showSubtitle()) << "German subtitles are shown";
    // The empty list takes back the test's choice, which would otherwise reach later tests.
    platform::foundation::Bundle::setPreferredLanguages({});
}

TEST(InformationPanel, ADownloadBecomesTheMovieOnlyWhenItPlays)
{
    FixtureBundle bundle;
    VXInformationPanel panel(QStringLiteral("Streamed"));
    // A file left by an earlier run would fail the checks below that nothing is kept.
    QFile::remove(panel.localMoviePath());
    QPushButton button;
    panel.setDownloadButton(&button);
    EXPECT_TRUE(button.isHidden()) << "no loader installed: no download offered";
    VXMovieDownloader::setFactory([] { return std::make_unique<FakeDownloader>(); });
    // Whether a download is offered is decided when the button is handed over, so it is handed
    // over again now that a factory exists.
    panel.setDownloadButton(&button);
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(button.isEnabled());

    const QByteArray clip = helptest::readFile(helptest::dataFile(QStringLiteral("movie/Clip.mov")));
    // The first two report success although the bytes are no whole movie, so the panel has to test
    // the file and not go by the report. The third is the reverse: the bytes are good and the
    // report is not.
    const struct {
        QByteArray content;
        FakeDownloader::Ending ending;
        double progress;
    } failures[] = {
        {QByteArray(300000, 'e'), FakeDownloader::Ending::Success, VXInformationPanel::progressFailed},  // an error page
        {clip.left(50000), FakeDownloader::Ending::Success, VXInformationPanel::progressFailed},        // cut off
        {clip, FakeDownloader::Ending::Failure, VXInformationPanel::progressFailed},                     // loader failed
        {clip.left(1000), FakeDownloader::Ending::Cancel, VXInformationPanel::progressCancelled},
    };
    for (const auto &entry : failures) {
        FakeDownloader::content = entry.content;
        FakeDownloader::ending = entry.ending;
        QTest::mouseClick(&button, Qt::LeftButton);
        // The click is delivered at once and the downloader reports on a later pass, so the
        // running state can be checked here without waiting.
        EXPECT_FALSE(button.isEnabled()) << "one download at a time";
        // Fetched while the download runs, since the panel's status() is null once it is over. The
        // progress window keeps the record, so it can still be read afterwards.
        VXProgress *record = runningRecord(panel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isDownloading(); }, 20000));
        EXPECT_EQ(record->progress(), entry.progress) << entry.content.size();
        EXPECT_EQ(panel.status(), nullptr) << "let go of once over";
        EXPECT_TRUE(VXProgressController::sharedController()->progressStati().contains(record)) << "its row stays";
        // The downloader did write its bytes, yet none may remain where the panel looks for the
        // movie.
        EXPECT_FALSE(QFileInfo::exists(panel.localMoviePath())) << entry.content.size();
        EXPECT_TRUE(button.isEnabled());
        EXPECT_FALSE(button.isHidden());
        // Both addresses are kept after a failure, so the next click can try again.
        EXPECT_EQ(panel.videoURLs().size(), 2);
    }

    FakeDownloader::content = clip;
    FakeDownloader::ending = FakeDownloader::Ending::Success;
    QTest::mouseClick(&button, Qt::LeftButton);
    VXProgress *record = runningRecord(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return record->status() == VXProgress::Done; }, 20000));
    EXPECT_EQ(panel.status(), nullptr);
    // From here the local file plays. With nothing left to fetch, the button goes and the
    // addresses are dropped.
    EXPECT_EQ(panel.movie(), QUrl::fromLocalFile(panel.localMoviePath()));
    EXPECT_TRUE(button.isHidden());
    EXPECT_TRUE(panel.videoURLs().isEmpty());

    // At the next start the local file wins.
    VXInformationPanel again(QStringLiteral("Streamed"));
    // A new panel is needed, as the local file is looked for while a panel is being built.
    EXPECT_EQ(again.movie(), QUrl::fromLocalFile(panel.localMoviePath()));
    // Left in place, the file would make the next "Streamed" panel start with the local movie and
    // offer no download.
    QFile::remove(panel.localMoviePath());
    VXMovieDownloader::setFactory({});
}

TEST(InformationPanel, DownloadsThroughTheFileLoader)
{
    FixtureBundle bundle;
    // Has to come before setDownloadButton, which hides the button while no loader is installed.
    VXLoaderMovieDownloader::install();
    VXInformationPanel panel(QStringLiteral("Streamed"));
    QFile::remove(panel.localMoviePath());
    QPushButton button;
    panel.setDownloadButton(&button);
    ASSERT_FALSE(button.isHidden());

    // Every address answers with an error page, small or large, or breaks off the movie: a
    // failure that keeps nothing.
    const QByteArray clip = helptest::readFile(helptest::dataFile(QStringLiteral("movie/Clip.mov")));
    // The last answer looks right, with status 200 and a movie type, but stops after half of the
    // bytes, so the status alone cannot prove success.
    const LocalHttpServer::Response failures[] = {
        {404, {{"Content-Type", "text/html"}}, QByteArray(3000, 'x')},
        {404, {{"Content-Type", "text/html"}}, QByteArray(300000, 'x')},
        {200, {{"Content-Type", "video/quicktime"}}, clip, clip.size() / 2},
    };
    for (const LocalHttpServer::Response &failure : failures) {
        SCOPED_TRACE(failure.body.size());
        // Both addresses get the same failure, otherwise the loader could fall back on the one
        // that still works.
        bundle.server.serve(QStringLiteral("/first.mov"), failure);
        bundle.server.serve(QStringLiteral("/second.mov"), failure);
        QTest::mouseClick(&button, Qt::LeftButton);
        VXProgress *failed = runningRecord(panel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isDownloading(); }, 20000));
        // The record was fetched before the wait and still tells the outcome after the panel has
        // let go of it.
        EXPECT_EQ(failed->status(), VXProgress::Failed);
        EXPECT_FALSE(QFileInfo::exists(panel.localMoviePath())) << "an error page is never kept";
        EXPECT_TRUE(button.isEnabled());
    }

    // Once the server has the movie, the next click fetches it and it becomes the movie.
    for (const QString &path : {QStringLiteral("/first.mov"), QStringLiteral("/second.mov")})
        bundle.server.serve(path, {200, {{"Content-Type", "video/quicktime"}}, clip});
    // Cancelled from the progress window's row before any byte arrived.
    QTest::mouseClick(&button, Qt::LeftButton);
    // runningRecord also checks that the record is indeterminate, so no progress has been reported
    // when the cancelling starts.
    VXProgress *cancelled = runningRecord(panel);
    ASSERT_TRUE(cancelled->cancelable());
    cancelled->progressAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isDownloading(); }, 20000));
    // The server would deliver the whole movie by now, so the missing file below is due to the
    // cancelling and not to a failure.
    EXPECT_EQ(cancelled->status(), VXProgress::Canceled);
    EXPECT_FALSE(QFileInfo::exists(panel.localMoviePath()));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_NE(panel.movie(), QUrl::fromLocalFile(panel.localMoviePath()));

    QTest::mouseClick(&button, Qt::LeftButton);
    VXProgress *done = runningRecord(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done->status() == VXProgress::Done; }, 20000));
    // The bar had no value at the start and has to end full.
    EXPECT_EQ(done->progressBarValue(), 1.0);
    EXPECT_FALSE(done->cancelable()) << "nothing left to cancel";
    EXPECT_EQ(panel.movie(), QUrl::fromLocalFile(panel.localMoviePath()));
    QFile::remove(panel.localMoviePath());
    VXMovieDownloader::setFactory({});
}

TEST(InformationPanel, DontShowAgainUntilReset)
{
    // The choices are kept in the user defaults, so one from an earlier run could keep the tip
    // from being shown.
    VXInformationPanel::resetAllDontShows();
    QWidget owner;
    // Wider than the 640 that the panel is expected to have at least.
    owner.resize(900, 700);
    owner.show();
    EXPECT_TRUE(VXInformationPanel::shouldShowMessageWithTitle(QStringLiteral("Export")));
    int done = 0;
    auto observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        VXInformationPanel::infoDoneNotification, {}, [&](const platform::foundation::Notification &) { ++done; });
    // The panel is deleted some time after it is closed. QPointer turns null at that moment, which
    // the wait below relies on.
    QPointer<VXInformationPanel> panel = VXInformationPanel::showInformationForTitle(QStringLiteral("Export"), &owner);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->maxSize().width(), 640);
    EXPECT_FALSE(VXInformationPanel::shouldShowMessageWithTitle(QStringLiteral("Export"))) << "shown once this run";
    // The box is not ticked yet: having been shown in this run is enough to hold the tip back.
    EXPECT_EQ(VXInformationPanel::showInformationForTitle(QStringLiteral("Export"), &owner), nullptr);
    QTest::mouseClick(panel->outlet<QCheckBox>(QStringLiteral("dontShowCheckbox")), Qt::LeftButton);
    QTest::mouseClick(panel->outlet<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
    // The notification arrives within the click on OK, while the deletion of the panel comes later
    // and has to be awaited.
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, 5000));
    // The choice is stored under the tip's title in one map, with 1 for "do not show".
    EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("DontShowAgain")).toMap().value(QStringLiteral("Export")).toInt(), 1);
    VXInformationPanel::resetAllDontShows();
    EXPECT_TRUE(UserDefaults::standard().objectForKey(QStringLiteral("DontShowAgain")).toMap().isEmpty());
    // The reset also forgets that the tip was shown in this run; emptying the stored map would not
    // be enough.
    EXPECT_TRUE(VXInformationPanel::shouldShowMessageWithTitle(QStringLiteral("Export")));
    // The observer writes to the local counter, so it has to be removed before the test returns.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(observer);
}
