/*
 * Drives the movie controller with a short clip from the test data, and beside it the parts it
 * relies on: the track reader, the subtitle view and the seek coalescer. Loading ends
 * asynchronously, so a test that needs the movie's state attaches the recording delegate, starts
 * the load and runs the event loop until the load is counted. Buttons and the control bar are
 * fetched from the controller by outlet name and clicked like a person would. The alert presenter
 * and the clock are process-wide, so the tests that replace them put them back on their normal way
 * out.
 */
#include "HelpTestFiles.h"

#include "library/foundation/VXAlert.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieControllerDelegate.h"
#include "library/movies/VXMovieTracks.h"
#include "library/movies/VXMovieView.h"
#include "library/movies/VXSeekCoalescer.h"
#include "library/movies/VXSubtitleView.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Packs four characters into one number, the first in the highest byte: "lpcm" becomes 0x6C70636D.
// The cast to quint8 comes first so that a negative char does not spread its sign bit over the
// higher bytes. The parameter takes an array of five, that is four characters and the terminator,
// so a literal of another length does not compile.
constexpr quint32 code(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8) | quint32(quint8(text[3]));
}

// Counts the load and failure reports and keeps the playing changes in order, so that a test
// notices a report that is missing, repeated or out of turn, and not just the last state.
struct RecordingMovieDelegate : VXMovieControllerDelegate {
    int loaded = 0;
    int failed = 0;
    QList<bool> playing;
    void movieControllerDidLoadMovie(VXMovieController *) override { ++loaded; }
    void movieControllerFaildLoading(VXMovieController *) override { ++failed; }
    void movieControllerChangedPlaying(VXMovieController *, bool now) override { playing << now; }
};

// The expected numbers in these tests depend on this clip: 3 s at 10 pictures a second, 160 x 90,
// with a PCM sound track followed by a µ-law one.
QUrl clip()
{
    return QUrl::fromLocalFile(helptest::dataFile(QStringLiteral("movie/Clip.mov")));
}

}  // namespace

// Name and verdict are independent answers: "ac-3" has a name and is still refused. A code must
// match in its four bytes, so "aac" with a space is known while "aac" with a zero byte gives an
// empty name and false, as does code 0.
TEST(MovieController, CodecNamesAndSafety)
{
    const struct {
        quint32 code;
        const char *name;
        bool safe;
    } cases[] = {
        {code(".mp1"), "MP1", true},  {code(".mp3"), "MP3", true},    {code("MAC3"), "MACE3", false},
        {code("aac "), "AAC", true},  {code("ac-3"), "AC3", false},   {code("cac3"), "AC3", false},
        {code("alac"), "Apple Loss Less", true}, {code("ima4"), "MA4", true}, {code("lpcm"), "PCM", true},
        {code("ulaw"), "ULaw", false}, {code("alaw"), "ALaw", false}, {code("aac\0"), "", false}, {0, "", false},
    };
    for (const auto &entry : cases) {
        // The code is streamed in hexadecimal, so that a failure message shows the four character
        // bytes.
        EXPECT_EQ(VXMovieController::audioTypeForCode(entry.code), QString::fromUtf8(entry.name)) << std::hex << entry.code;
        EXPECT_EQ(VXMovieController::isSaveAudioCode(entry.code), entry.safe) << std::hex << entry.code;
    }
}

TEST(MovieController, SeekUnitsAndRefreshRate)
{
    using TimeValue = VXMovieController::TimeValue;
    // A timescale of 600 is kept and the picture rate plays no part: 10 s x 600 = 6000 units.
    EXPECT_EQ(VXMovieController::seekTimeValue(10, 600, 25), (TimeValue{6000, 600}));
    // Here the result counts in pictures and not in the timescale of 1. The rate loses its
    // fraction, 29.97 becoming 29, and 10 s x 29 = 290.
    EXPECT_EQ(VXMovieController::seekTimeValue(10, 1, 29.97), (TimeValue{290, 29}));
    // Without a timescale or a rate there is no unit to count in, so value and scale are both zero
    // whatever the seconds were. Such a scale must not be divided by.
    EXPECT_EQ(VXMovieController::seekTimeValue(2.5, 0, 0), (TimeValue{0, 0}));
    EXPECT_DOUBLE_EQ(VXMovieController::refreshInterval(25), 0.04);
    EXPECT_DOUBLE_EQ(VXMovieController::refreshInterval(0), 1.0 / 30) << "no pictures: 30 times a second";
}

// The reader takes these values from the file itself, with no player and no event loop. The order
// of the audio tracks matters, as the controller's track indexes in the codec test below count the
// same way: 0 is PCM, 1 is µ-law.
TEST(MovieTracks, ReadsTheSampleDescriptionsOfAMovie)
{
    const std::optional<VXMovieTracks> movie = VXMovieTracks::readFile(clip().toLocalFile());
    // Stops the test here if nothing was read, since the lines below dereference the optional.
    ASSERT_TRUE(movie);
    EXPECT_NEAR(movie->duration(), 3.0, 0.05);
    EXPECT_GT(movie->timescale(), 0);
    EXPECT_DOUBLE_EQ(movie->fps(), 10.0);
    EXPECT_EQ(movie->naturalSize(), QSize(160, 90));
    ASSERT_EQ(movie->audioTracks().size(), 2);
    EXPECT_EQ(movie->audioTracks().at(0).format, code("lpcm"));
    EXPECT_EQ(movie->audioTracks().at(1).format, code("ulaw"));

    // Not a movie, or a movie cut short: nothing.
    QTemporaryDir folder;
    const QByteArray bytes = helptest::readFile(clip().toLocalFile());
    // In a movie file a box's four-byte size stands before its type, so stepping back 4 from the
    // type gives the start of the box. If the type is not found, -1 - 4 = -5 fails the check
    // below.
    const qsizetype moov = bytes.indexOf("moov") - 4;
    ASSERT_GT(moov, 0);
    // The damage comes in three forms: text without box headers, a file that ends 100 bytes into
    // the movie box, and bytes of 0xFF, which give absurdly large numbers when read as sizes.
    for (const QByteArray &damaged : {QByteArray("plain text, no boxes"), bytes.left(moov + 100), QByteArray(16, '\xff')}) {
        const QString path = helptest::writeFile(folder.path(), QStringLiteral("damaged.mov"), damaged);
        EXPECT_FALSE(VXMovieTracks::readFile(path)) << damaged.size();
    }
}

TEST(MovieController, LoadsSeeksAndPlaysAMovie)
{
    VXMovieController controller;
    RecordingMovieDelegate delegate;
    controller.setDelegate(&delegate);
    ASSERT_NE(controller.view(), nullptr);
    controller.view()->resize(480, 270);
    controller.view()->show();

    // True means that loading has begun. Whether it succeeds is heard from the delegate later,
    // which is why the wait further down runs the event loop, for at most 20 s.
    ASSERT_TRUE(controller.loadMovieURL(clip()));
    // Before it is ready a seek only keeps its target.
    controller.setCurrentTime(1.0);
    // Target and current time differ until the load ends. The kept target is then applied, so once
    // the delegate has heard of the load the current time reads 1.0 without a second call.
    EXPECT_EQ(controller.targetTime(), 1.0);
    EXPECT_EQ(controller.currentTime(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (delegate.loaded) == (1); }, 20000));
    EXPECT_EQ(delegate.failed, 0);
    EXPECT_DOUBLE_EQ(controller.currentTime(), 1.0);
    EXPECT_NEAR(controller.duration(), 3.0, 0.2);
    EXPECT_NEAR(controller.aspectRatio(), 16.0 / 9.0, 0.01);

    // Seeks are limited to the range from 0 to the duration: -5 ends at 0 and 99 at the end of the
    // clip. The comparisons can be exact because the limit itself is reported.
    controller.setCurrentTime(-5);
    EXPECT_EQ(controller.currentTime(), 0.0);
    controller.setCurrentTime(99);
    EXPECT_EQ(controller.currentTime(), controller.duration());
    // Back to the start, so that the whole clip lies ahead when it is played.
    controller.setCurrentTime(0);

    // Played with the button; a seek while playing pauses and resumes unheard by the delegate.
    auto *play = controller.outlet<QPushButton>(QStringLiteral("playButton"));
    ASSERT_NE(play, nullptr);
    // The click goes through the button's own action, and the playing state follows only after the
    // player has reacted, hence the wait.
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isPlaying(); }, 20000));
    EXPECT_TRUE(play->isChecked());
    controller.setCurrentTime(0.5);
    // Checked straight after the seek, without a turn of the event loop: both the controller and
    // the player must already count as playing again.
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_EQ(controller.player()->playbackState(), QMediaPlayer::PlayingState);
    // Had the inner pause and resume been passed on, the list would read true, false, true.
    EXPECT_EQ(delegate.playing, QList<bool>({true}));
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 20000));
    EXPECT_EQ(delegate.playing, QList<bool>({true, false}));
    // Closing the window pauses a playing movie.
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isPlaying(); }, 20000));
    // The view has no parent here, so it is its own window. Closing hides it and does not destroy
    // it, which lets the test show it again and still expect a picture.
    controller.view()->window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.isPlaying(); }, 20000));
    controller.view()->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.movieView()->currentFrame().isNull(); }, 20000));
}

// A tip's movie stands still until the person plays it, but shows its first picture meanwhile.
TEST(MovieController, ALoadedMovieShowsItsFirstPictureBeforeItPlays)
{
    VXMovieController controller;
    RecordingMovieDelegate delegate;
    controller.setDelegate(&delegate);
    controller.view()->resize(480, 270);
    controller.view()->show();
    ASSERT_TRUE(controller.loadMovieURL(clip()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.loaded == 1; }, 20000));
    // The picture may arrive after the load is reported, so it has a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.movieView()->currentFrame().isNull(); }, 20000));
    EXPECT_FALSE(controller.isPlaying());
    // Whatever the controller does with the player to get that picture, neither isPlaying() nor
    // the delegate may present it as playback.
    EXPECT_TRUE(delegate.playing.isEmpty());
}

TEST(MovieController, AudioTracksAskBeforeAnUnsafeCodec)
{
    VXMovieController controller;
    RecordingMovieDelegate delegate;
    controller.setDelegate(&delegate);
    ASSERT_TRUE(controller.loadMovieURL(clip()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (delegate.loaded) == (1); }, 20000));
    // The number of tracks is waited for separately, because it need not be known at the moment
    // the load is reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (controller.audioTrackCount()) == (2); }, 20000));
    QStringList asked;
    int answer = 1;  // Cancel
    // Answers at once from within the request, so setAudioTrack() has its decision before it
    // returns and the track can be checked on the next line. The answer is captured by reference:
    // changing the variable changes what the next question gets.
    VXSetAlertPresenter([&](const VXAlertRequest &request) {
        asked << request.messageText;
        request.completion(answer);
    });
    controller.setAudioTrack(0);  // PCM: no question
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(controller.audioTrack(), 0);
    // With two tracks index 9 is limited to 1. The refusal leaves the earlier track 0 in use.
    controller.setAudioTrack(9);  // beyond the last: the last, µ-law, asked about and refused
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("The audio track you selected may not play on your system")));
    EXPECT_EQ(controller.audioTrack(), 0);
    answer = 0;  // "Use Unsafe Audio Track"
    controller.setAudioTrack(9);
    EXPECT_EQ(controller.audioTrack(), 1);
    // The presenter refers to locals of this test, so it has to go before they do.
    VXSetAlertPresenter({});

    QMenu menu;
    controller.fillAudioMenu(&menu);
    // The menu has one entry per track in track order, each ending in the codec's name, and the
    // tick marks the track in use, which is 1 after the accepted question.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions().at(0)->text().endsWith(QStringLiteral("\t\tPCM")));
    EXPECT_TRUE(menu.actions().at(1)->text().endsWith(QStringLiteral("\t\tULaw")));
    EXPECT_TRUE(menu.actions().at(1)->isChecked());
}

TEST(MovieController, FailuresAndSubtitles)
{
    VXMovieController controller;
    RecordingMovieDelegate delegate;
    controller.setDelegate(&delegate);
    controller.view();
    // A subtitle file is no movie, so the player cannot open it. The return value is ignored
    // because the outcome under test is the delegate's: one failure and no load.
    controller.loadMovieURL(QUrl::fromLocalFile(helptest::dataFile(QStringLiteral("archives/plain.srt"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (delegate.failed) == (1); }, 20000));
    EXPECT_EQ(delegate.loaded, 0);

    auto *button = controller.outlet<QPushButton>(QStringLiteral("subtitleButton"));
    ASSERT_NE(button, nullptr);
    // Asks isHidden() and not isVisible(): the view is not shown in this test, so isVisible()
    // would be false for a button that is meant to appear as well.
    EXPECT_TRUE(button->isHidden());
    const VXSubtitleList subtitles = {std::make_shared<VXSubtitle>(QStringLiteral("Hello"), 0.0, 2.0)};
    controller.setSubtitles(subtitles);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(controller.subtitles(), subtitles);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(controller.showSubtitle());
    EXPECT_TRUE(button->isChecked());
    // Taking the subtitles away hides the button even though showing them was just switched on.
    controller.setSubtitles(std::nullopt);
    EXPECT_TRUE(button->isHidden());
}

// Full screen moves the view into a window of its own; its button (or leaving otherwise) puts the
// view back exactly where it stood: at its place among others in its parent's layout, or in the
// frame its owner placed it at by hand.
TEST(MovieController, FullScreenInAWindowOfItsOwnAndBackInItsPlace)
{
    for (const bool inLayout : {true, false}) {
        SCOPED_TRACE(inLayout ? "in a layout" : "placed by hand");
        // Locals are destroyed in reverse order, so the holder outlives the controller and the
        // view still has its parent while the controller goes.
        QWidget holder;
        holder.resize(700, 500);
        VXMovieController controller;
        QWidget *view = controller.view();
        if (inLayout) {
            auto *layout = new QVBoxLayout(&holder);
            layout->addWidget(new QLabel(QStringLiteral("Above")));
            layout->addWidget(view);
            layout->addWidget(new QLabel(QStringLiteral("Below")));
        } else {
            view->setParent(&holder);
            view->setGeometry(30, 40, 480, 270);
        }
        holder.show();
        // Lets the layout place its widgets first; otherwise the geometry remembered below might
        // not be the final one.
        QCoreApplication::processEvents();
        const QRect before = view->geometry();
        // In the layout the view stands at 1, between the labels at 0 and 2. Placed by hand it has
        // no index, and -1 stands in on both sides of the later comparison.
        const int index = inLayout ? holder.layout()->indexOf(view) : -1;
        auto *button = controller.outlet<QPushButton>(QStringLiteral("fullscreenButton"));
        auto *bar = controller.outlet<QWidget>(QStringLiteral("controllerView"));
        ASSERT_TRUE(button && bar);
        const QRect barBefore = bar->geometry();

        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(controller.isFullScreen());
        EXPECT_NE(view->window(), &holder);
        EXPECT_TRUE(view->window()->isFullScreen());
        EXPECT_TRUE(button->isChecked());
        // The window system may apply the full-screen size late, so the test waits until the view
        // fills its window before it leaves again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->size() == view->window()->size(); }, 5000));

        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(controller.isFullScreen());
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(view->parentWidget(), &holder);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(inLayout ? holder.layout()->indexOf(view) : -1, index);
        // Parent and index are right at once, but a layout hands out geometry in a later pass of
        // the event loop, so the frame is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->geometry() == before; }, 5000)) << "back at " << view->x() << ", "
            << view->y() << " in " << view->width() << " x " << view->height();
        // The bar's geometry is relative to its parent, so it matches again only if the bar was
        // laid out anew for the smaller view.
        EXPECT_EQ(bar->geometry(), barBefore) << "the control bar lies inside the view again";
    }
}

// The view's place gone while it is in full screen (its owner closed meanwhile): leaving full
// screen leaves no movie standing alone as a window.
TEST(MovieController, LeavingFullScreenAfterItsPlaceWentShowsNoWindow)
{
    VXMovieController controller;
    auto holder = std::make_unique<QWidget>();
    controller.view()->setParent(holder.get());
    holder->show();
    controller.toggleFullscreen();
    ASSERT_TRUE(controller.isFullScreen());
    // Full screen has moved the view out of the holder, so deleting the holder does not delete the
    // view with it. It only removes the place to return to.
    holder.reset();
    controller.cancelFullscreen();
    EXPECT_FALSE(controller.isFullScreen());
    EXPECT_FALSE(controller.view()->isVisible());
}

// In full screen the pointer stays over the movie and with it the control bar: the subtitle lies
// whole on the picture (not on the black bands beside it) and above the bar.
TEST(MovieController, InFullScreenTheSubtitleLiesWholeOnThePictureAboveTheControlBar)
{
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    VXMovieController controller;
    layout->addWidget(controller.view());
    RecordingMovieDelegate delegate;
    controller.setDelegate(&delegate);
    holder.show();
    controller.loadMovieURL(clip());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.loaded == 1; }, 20000));
    // The subtitle covers the whole clip, so it is due at the 1.0 s sought below, and its long
    // text makes a wide box, which is the hard case for staying inside the picture.
    controller.setSubtitles(VXSubtitleList{std::make_shared<VXSubtitle>(
        QStringLiteral("A subtitle long enough to take a whole line across the bottom of the picture"), 0.0, 3.0)});
    controller.setShowSubtitle(true);
    controller.setCurrentTime(1.0);
    QTest::mouseClick(controller.outlet<QPushButton>(QStringLiteral("fullscreenButton")), Qt::LeftButton);
    ASSERT_TRUE(controller.isFullScreen());
    VXMovieView *movie = controller.movieView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return movie->size() == movie->window()->size(); }, 5000));
    // One more pass, so that what depends on the new size, such as the subtitle's place, can
    // follow it.
    QCoreApplication::processEvents();

    VXSubtitleView *subtitles = controller.subtitleView();
    ASSERT_TRUE(subtitles->isVisible());
    // The box is turned into Qt's top-down direction by flipped() and then shifted by the subtitle
    // view's position, which brings it into the coordinates used for the picture and the bar
    // below.
    const QRectF box = subtitles->flipped(subtitles->boxRect()).translated(QPointF(subtitles->pos()));
    ASSERT_FALSE(box.isEmpty());
    // The part of the view that the picture fills at its own proportions. On a screen that is not
    // 16:9 it is smaller than the view, and a box placed by the view's size alone could stick out.
    const QRectF picture = movie->pictureRect(QSizeF(controller.naturalSize()));
    EXPECT_TRUE(picture.contains(box)) << "the subtitle's box lies outside the picture";
    auto *bar = controller.outlet<QWidget>(QStringLiteral("controllerView"));
    ASSERT_TRUE(bar->isVisible());
    // The bar belongs to the controller's view, so its corner is mapped into the movie view before
    // comparing. With y growing downwards, a box above the bar has its bottom at or before the
    // bar's top.
    const double barTop = movie->mapFrom(controller.view(), bar->geometry().topLeft()).y();
    EXPECT_LE(box.bottom(), barTop) << "the control bar covers the subtitle";
    controller.cancelFullscreen();
}

// Inexact seeks share one waiting place: 100 goes out at once, then 200, 300 and 400 replace each
// other there, and only 400 follows. Exact seeks skip the waiting place, so the four of them go
// out immediately.
TEST(SeekCoalescer, ScrubbingSeeksOnlyTheLatestWhileOneIsUnderWayExactSeeksAll)
{
    struct Case {
        bool exact;
        QList<qint64> issuedAtOnce;
        QList<qint64> issuedInTheEnd;
    };
    const Case cases[] = {
        {false, {100}, {100, 400}},
        {true, {100, 200, 300, 400}, {100, 200, 300, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exact);
        QList<qint64> issued;
        VXSeekCoalescer seeks([&](qint64 milliseconds) { issued << milliseconds; });
        for (const qint64 position : {100, 200, 300, 400})
            seeks.seek(position, c.exact);
        EXPECT_EQ(issued, c.issuedAtOnce);
        // Two passes let the seek under way end, the waiting one go out, and that one end too.
        // After them nothing may be running or waiting.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(issued, c.issuedInTheEnd);
        EXPECT_FALSE(seeks.isSeeking());
        EXPECT_FALSE(seeks.waitingSeek().has_value());
    }

    // An exact seek supersedes a waiting one; a new movie drops it.
    QList<qint64> issued;
    VXSeekCoalescer seeks([&](qint64 milliseconds) { issued << milliseconds; });
    // Step by step: 100 goes out, 200 waits, the exact 300 goes out and discards 200, 400 waits,
    // and reset() discards 400. That leaves 100 and 300.
    seeks.seek(100, false);
    seeks.seek(200, false);
    seeks.seek(300, true);
    seeks.seek(400, false);
    seeks.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(issued, QList<qint64>({100, 300}));
}

TEST(MovieController, ScrubbingLandsOnTheLastPosition)
{
    for (const bool accurate : {false, true}) {
        SCOPED_TRACE(accurate);
        VXMovieController controller;
        RecordingMovieDelegate delegate;
        controller.setDelegate(&delegate);
        controller.setAccuracyScrubbing(accurate);
        ASSERT_TRUE(controller.loadMovieURL(clip()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.loaded == 1; }, 20000));
        for (const double fraction : {0.1, 0.3, 0.5, 0.7})
            controller.scrubThroughMovie(fraction);
        // The controller reports the last requested position at once: 0.7 of about 3 s is about
        // 2.1 s, whether or not the player has got there.
        EXPECT_NEAR(controller.currentTime(), 0.7 * controller.duration(), 1e-9);
        // The player catches up later and counts in milliseconds, so it is given time to come
        // within 50 of about 2100.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(controller.player()->position() - 0.7 * controller.duration() * 1000) < 50; }, 20000));
    }
}

TEST(MovieController, TheControlBarFadesInAndOut)
{
    using platform::foundation::Clock;
    platform::foundation::ManualClock clock{100};
    // Installed before the controller is built, so that its fades run on simulated time from the
    // start.
    Clock::setCurrent(&clock);
    {
        VXMovieController controller;
        ASSERT_NE(controller.view(), nullptr);
        controller.view()->resize(480, 270);
        controller.view()->show();
        auto *bar = controller.outlet<QWidget>(QStringLiteral("controllerView"));
        ASSERT_NE(bar, nullptr);
        auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
        ASSERT_NE(opacity, nullptr);
        // Moves the simulated clock by the given seconds and runs the event loop after each step;
        // a single large jump would skip the half-faded states that the test looks at.
        const auto wait = [&](double seconds) {
            // In steps, as the fade moves once per pass of the loop.
            for (double passed = 0; passed < seconds; passed += 0.05) {
                clock.advance(0.05);
                QCoreApplication::processEvents();
            }
        };
        // The effect takes no step too small to see, so the end may stop a hair short of 1.
        const auto shown = [&] { return bar->isVisible() && opacity->opacity() > 0.999; };
        const auto hidden = [&] { return !bar->isVisible() && opacity->opacity() == 0.0; };
        // The bar starts by fading in, and 0.4 s is enough for that. Fading out takes longer, 0.7
        // s.
        wait(0.4);
        EXPECT_TRUE(shown());

        controller.hideControls();
        // 0.3 s into a fade of 0.7 s the opacity must lie strictly between the ends. The 0.5 s
        // that follow make 0.8 s, which is past its end.
        wait(0.3);
        EXPECT_TRUE(bar->isVisible()) << "still fading out";
        EXPECT_GT(opacity->opacity(), 0.0);
        EXPECT_LT(opacity->opacity(), 1.0);
        wait(0.5);
        EXPECT_TRUE(hidden()) << "out in 0.7 s";

        // A hide during a show ends hidden; a show during a hide ends shown.
        controller.showControls();
        EXPECT_TRUE(bar->isVisible());
        wait(0.1);
        EXPECT_GT(opacity->opacity(), 0.0);
        EXPECT_LT(opacity->opacity(), 1.0);
        controller.hideControls();
        wait(1.0);
        EXPECT_TRUE(hidden());
        // Each call turns round a fade that is still under way, and the last one, a show, decides
        // the end.
        controller.showControls();
        wait(0.2);
        controller.hideControls();
        wait(0.2);
        controller.showControls();
        wait(0.4);
        EXPECT_TRUE(shown());

        // The pointer leaving the view fades the bar out and coming back fades it in.
        QEvent leave(QEvent::Leave);
        // Sent straight to the view, so the result does not depend on where the real pointer is.
        QCoreApplication::sendEvent(controller.view(), &leave);
        wait(0.8);
        EXPECT_TRUE(hidden());
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(controller.view(), &enter);
        wait(0.4);
        EXPECT_TRUE(shown());

        // Without auto-showing, only clicks on the picture show and hide it.
        controller.setAutoShowControls(false);
        // Switching auto-showing off fades the bar out by itself, with no call to hideControls().
        wait(0.8);
        EXPECT_TRUE(hidden());
        // The same event that brought the bar back above now has no effect.
        QCoreApplication::sendEvent(controller.view(), &enter);
        wait(0.4);
        EXPECT_TRUE(hidden());
        QTest::mouseClick(controller.movieView(), Qt::LeftButton, {}, QPoint(100, 50));
        wait(0.4);
        EXPECT_TRUE(shown());
        QTest::mouseClick(controller.movieView(), Qt::LeftButton, {}, QPoint(100, 50));
        wait(0.8);
        EXPECT_TRUE(hidden());
    }
    // The inner block has already ended the controller, so nothing of it still reads the manual
    // clock when that is taken away.
    Clock::setCurrent(nullptr);
}
