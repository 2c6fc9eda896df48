/*
 * Plays one movie through a QMediaPlayer and keeps the view's widgets, found by outlet name, in
 * step with it. loadMovieURL makes a fresh player and sets its source; mediaStatusChanged then
 * waits until the media is ready, reads the tracks, applies the stored seek and tells the
 * delegate. While the movie plays, a timer copies the player's position to m_currentTime, which
 * the slider and subtitles show; the user's seeks go the other way, through setCurrentTime and the
 * seek coalescer. Full screen moves the same view into another window and back.
 */
#include "library/movies/VXMovieController.h"

#include "library/foundation/VXAlert.h"
#include "library/movies/VXMovieControllerDelegate.h"
#include "library/movies/VXMovieView.h"
#include "library/movies/VXSeekCoalescer.h"
#include "library/movies/VXSubtitleView.h"
#include "library/views/VXAlphaFade.h"
#include "library/views/VXHoverSupportView.h"

#include "platform/appkit/KeyboardReturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioOutput>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QLocale>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMenu>
#include <QShortcut>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// Packs the first character into the highest byte: "alac" gives 0x616C6163. The array length of
// five counts the closing zero, so a literal of another length does not compile. Going through
// quint8 keeps a negative char from spilling sign bits into the higher bytes.
constexpr quint32 fourCharacterCode(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8) | quint32(quint8(text[3]));
}

// One row of the codec table. setAudioTrack asks the user before it plays a codec whose safe is
// false.
struct AudioCodec {
    quint32 code;
    const char *name;
    bool safe;
};

constexpr AudioCodec audioCodecs[] = {
    {fourCharacterCode(".mp1"), "MP1", true},   {fourCharacterCode(".mp2"), "MP2", true},
    {fourCharacterCode(".mp3"), "MP3", true},   {fourCharacterCode("MAC3"), "MACE3", false},
    {fourCharacterCode("MAC6"), "MACE6", false}, {fourCharacterCode("aac "), "AAC", true},
    {fourCharacterCode("ac-3"), "AC3", false},  {fourCharacterCode("cac3"), "AC3", false},
    {fourCharacterCode("aes3"), "AES3", false}, {fourCharacterCode("alac"), "Apple Loss Less", true},
    {fourCharacterCode("alaw"), "ALaw", false}, {fourCharacterCode("ima4"), "MA4", true},
    {fourCharacterCode("lpcm"), "PCM", true},   {fourCharacterCode("ulaw"), "ULaw", false},
};

// Answers null for a code that is not in the table; both callers must check for it.
const AudioCodec *codecFor(quint32 code)
{
    for (const AudioCodec &codec : audioCodecs) {
        if (codec.code == code)
            return &codec;
    }
    return nullptr;
}

// The slider runs over whole steps; its value is the fraction of the movie in thousandths.
constexpr int sliderSteps = 1000;

// The control bar stands this far above the bottom edge; in full screen the subtitles keep this
// far above the bar.
constexpr int controlBarBottomMargin = 40;
constexpr int subtitleGapAboveControls = 8;

}  // namespace

// The callbacks look up the player and the bar's opacity effect at each call, so they stay right
// when makePlayer replaces the player and when the view is loaded after construction. While there
// is no effect the opacity reads as 0 and a change is dropped.
VXMovieController::VXMovieController(QObject *parent)
    : VXViewController(parent),
      m_scrubberTimer(new QTimer(this)),
      m_controlsFade(new VXAlphaFade([this] { return controlsOpacity() ? controlsOpacity()->opacity() : 0.0; },
                                     [this](double alpha) {
                                         if (QGraphicsOpacityEffect *opacity = controlsOpacity())
                                             opacity->setOpacity(alpha);
                                     },
                                     this)),
      m_seeks(new VXSeekCoalescer([this](qint64 milliseconds) { m_player->setPosition(milliseconds); }, this))
{
    makePlayer();
    connect(m_scrubberTimer, &QTimer::timeout, this, &VXMovieController::updateScrubber);
}

void VXMovieController::makePlayer()
{
    // A player of its own for each movie: the back end keeps an earlier movie's error and
    // reports its last states after the source has changed.
    if (m_player) {
        // Disconnected before the stop, so that the old player's last states do not reach
        // setIsPlaying as if they were the new movie's.
        m_player->disconnect(this);
        m_player->stop();
        // A delegate may load another movie from inside mediaStatusChanged, while the old player
        // is still in the middle of a signal, so the player must not be deleted on the spot.
        m_player->deleteLater();
    }
    m_player = new QMediaPlayer(this);
    // Its sound output of its own too: the back end links an output into one player's pipeline,
    // and the player made before, still there until deleted, kept the new one from linking it.
    m_player->setAudioOutput(new QAudioOutput(m_player));
    // A failure can show as an error or as a status, so both signals lead to one slot;
    // m_waitingForReady lets only the first outcome through.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &VXMovieController::mediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &VXMovieController::mediaStatusChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) { setIsPlaying(state == QMediaPlayer::PlayingState); });
    // A movie view that exists already changes to the new player here; one made later gets the
    // player in viewDidLoad.
    if (VXMovieView *view = movieView())
        view->setPlayer(m_player);
}

VXMovieController::~VXMovieController()
{
    // With the delegate cleared first, nothing below can call it during destruction. The view then
    // leaves full screen, and the movie view lets go of the player, which is a child of this
    // object and is deleted after this body.
    m_delegate = nullptr;
    cancelFullscreen();
    if (VXMovieView *view = movieView())
        view->setPlayer(nullptr);
}

void VXMovieController::viewDidLoad()
{
    QWidget *root = view();
    // Each outlet is optional: a view without one of these widgets just lacks that control.
    if (auto *holder = outlet<QWidget>(QStringLiteral("movieHolder"))) {
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *movie = new VXMovieView(holder);
        // The same name as movieView() asks for, as with subtitleView() below; each pair must
        // change together.
        movie->setObjectName(QStringLiteral("movieView"));
        movie->setPlayer(m_player);
        layout->addWidget(movie);
        // Subtitles lie over the picture and follow its size.
        auto *subtitles = new VXSubtitleView(movie);
        subtitles->setObjectName(QStringLiteral("subtitleView"));
        subtitles->setAttribute(Qt::WA_TransparentForMouseEvents);
        subtitles->setVisible(m_showSubtitle);
        // Brings the picture's own resizes and presses to eventFilter, which places the subtitles
        // and toggles the bar by them.
        movie->installEventFilter(this);
    }
    if (auto *bar = outlet<QWidget>(QStringLiteral("controllerView"))) {
        bar->raise();
        // The fade works on this effect, which controlsOpacity() finds again through the bar.
        bar->setGraphicsEffect(new QGraphicsOpacityEffect(bar));
    }
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("playButton")))
        connect(button, &QAbstractButton::clicked, this, &VXMovieController::togglePlayPause);
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("subtitleButton"))) {
        // Stays hidden until setSubtitles is given a list.
        button->setVisible(false);
        connect(button, &QAbstractButton::clicked, this, &VXMovieController::toggleSubtitle);
    }
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("fullscreenButton")))
        connect(button, &QAbstractButton::clicked, this, &VXMovieController::toggleFullscreen);
    if (auto *slider = outlet<QSlider>(QStringLiteral("scrubSlider"))) {
        slider->setRange(0, sliderSteps);
        // sliderMoved follows the user's dragging and not setValue, so a position written by
        // showScrubPosition does not come back as a seek. A value of 250 asks for the fraction
        // 0.25.
        connect(slider, &QSlider::sliderMoved, this, [this](int value) { scrubThroughMovie(double(value) / sliderSteps); });
    }
    root->installEventFilter(this);
    // Applies the stored setting, which may have been made before the view was loaded; the bar and
    // its effect must exist by now.
    setAutoShowControls(m_autoShowControls);
    placeControlBar();
}

// Gets the events of the root view, of the movie view and, while a movie plays, of the window
// around them. It only looks on: the base class decides whether an event is consumed.
bool VXMovieController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && m_isPlaying && isViewLoaded() && watched == view()->window()) {
        m_player->pause();
        return VXViewController::eventFilter(watched, event);
    }
    auto *bar = outlet<QWidget>(QStringLiteral("controllerView"));
    switch (event->type()) {
    case QEvent::Resize:
        // The movie view's resizes arrive here too, but only the root's own resize stretches the
        // holder.
        if (auto *holder = outlet<QWidget>(QStringLiteral("movieHolder")); holder && watched == view())
            holder->setGeometry(view()->rect());
        placeControlBar();
        placeSubtitles();
        break;
    case QEvent::Enter:
        if (m_autoShowControls)
            showControls();
        break;
    case QEvent::Leave:
        // The movie view gets a Leave as well, for instance when the pointer moves from the
        // picture onto a bar lying over it; only leaving the root hides the bar.
        if (m_autoShowControls && watched == view())
            hideControls();
        break;
    case QEvent::MouseButtonPress:
        // On the picture only: a press the movie passes on reaches this filter a second time.
        if (bar && !m_autoShowControls && watched == movieView()) {
            // The fade's target decides, not the opacity of the moment, so a press halfway through
            // a fade turns it round.
            if (m_controlsFade->target() > 0.0)
                hideControls();
            else
                showControls();
        }
        break;
    default:
        break;
    }
    return VXViewController::eventFilter(watched, event);
}

void VXMovieController::placeControlBar()
{
    // In a root of 800 by 600 a bar of 400 by 50 goes to x = (800 - 400) / 2 = 200 and y = 600 -
    // 40 - 50 = 510.
    QWidget *root = isViewLoaded() ? view() : nullptr;
    auto *bar = outlet<QWidget>(QStringLiteral("controllerView"));
    if (!root || !bar)
        return;
    // Centred, above the bottom edge.
    bar->move((root->width() - bar->width()) / 2, root->height() - controlBarBottomMargin - bar->height());
    bar->raise();
}

void VXMovieController::placeSubtitles()
{
    VXMovieView *movie = movieView();
    VXSubtitleView *subtitles = subtitleView();
    if (!movie || !subtitles)
        return;
    QRectF area = movie->pictureRect(QSizeF(naturalSize()));
    // In full screen the pointer never leaves the movie, so the bar stays shown: the subtitles
    // must not lie under it. In a window the bar fades out as the pointer leaves.
    auto *bar = outlet<QWidget>(QStringLiteral("controllerView"));
    if (isFullScreen() && bar) {
        // The bar's frame is in the root's coordinates and the subtitles' in the movie view's, so
        // the top is mapped across. With the bar's top at 990 the subtitles end at 982 at the
        // lowest; a picture that ends higher keeps its own bottom.
        const double barTop = movie->mapFrom(view(), bar->geometry().topLeft()).y();
        area.setBottom(std::min(area.bottom(), barTop - subtitleGapAboveControls));
    }
    subtitles->setGeometry(area.toRect());
}

// Turning it on shows the bar at once, without waiting for the pointer to enter; turning it off
// hides the bar until a press on the picture.
void VXMovieController::setAutoShowControls(bool show)
{
    m_autoShowControls = show;
    if (show)
        showControls();
    else
        hideControls();
}

QGraphicsOpacityEffect *VXMovieController::controlsOpacity() const
{
    auto *bar = outlet<QWidget>(QStringLiteral("controllerView"));
    return bar ? qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect()) : nullptr;
}

void VXMovieController::showControls()
{
    auto *bar = outlet<QWidget>(QStringLiteral("controllerView"));
    if (!bar)
        return;
    // hideControls leaves the bar hidden, and a hidden widget would fade in unseen.
    bar->setVisible(true);
    m_controlsFade->fadeTo(1.0, VXHoverSupportView::showDuration);
}

void VXMovieController::hideControls()
{
    // Guarded, because the bar may be deleted before the fade ends and runs the callback.
    QPointer<QWidget> bar = outlet<QWidget>(QStringLiteral("controllerView"));
    if (!bar)
        return;
    // Hidden at the end, so that the faded-out bar takes no clicks.
    m_controlsFade->fadeTo(0.0, VXHoverSupportView::hideDuration, [bar] {
        if (bar)
            bar->setVisible(false);
    });
}

bool VXMovieController::loadMovieURL(const QUrl &url)
{
    // The movie needs a view to play in. When none can be had, nothing has been changed yet.
    if (!isViewLoaded() && !view())
        return false;
    makePlayer();
    m_seeks->reset();
    m_movie = url;
    m_fps = 0.0;
    m_tracks.reset();
    m_targetTime = 0.0;
    m_currentTime = 0.0;
    // Set before setSource, because the player may report its status from inside that call and
    // mediaStatusChanged ignores what comes while the flag is off. An empty address waits for
    // nothing.
    m_waitingForReady = !url.isEmpty();
    m_player->setSource(url);
    // The old player was disconnected before its stop, so the playing state, the timer and the
    // play button are reset here.
    setIsPlaying(false);
    return hasMovie();
}

void VXMovieController::unloadMovie()
{
    // An empty address runs the same reset: hasMovie() turns false and a fresh player without a
    // source remains.
    loadMovieURL(QUrl());
}

void VXMovieController::mediaStatusChanged()
{
    // Once a load has succeeded or failed, later statuses and errors of that movie are ignored, so
    // the delegate hears at most one outcome for each load.
    if (!m_waitingForReady)
        return;
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (m_player->error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia) {
        m_waitingForReady = false;
        if (m_delegate)
            m_delegate->movieControllerFaildLoading(this);
        return;
    }
    if (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia)
        return;
    // Must be cleared before setCurrentTime below, which would otherwise only store the time
    // again.
    m_waitingForReady = false;
    // The back end tells neither frame rates nor picture sizes nor codecs: a local movie's own
    // sample descriptions do.
    m_tracks = m_movie.isLocalFile() ? VXMovieTracks::readFile(m_movie.toLocalFile()) : std::nullopt;
    // Without tracks the rate comes from the player's metadata. A missing rate becomes 0, which
    // refreshInterval takes as 30 frames a second.
    m_fps = m_tracks ? m_tracks->fps() : std::max(0.0, m_player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble());
    // A stopped player shows no picture at all; paused, it shows the frame it stands on.
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        m_player->pause();
    // The target is 0 after a load unless setCurrentTime was called while waiting, so the movie
    // stands at its beginning or at the time asked for.
    setCurrentTime(m_targetTime);
    // The picture's size is known now.
    placeSubtitles();
    if (m_delegate)
        m_delegate->movieControllerDidLoadMovie(this);
}

double VXMovieController::duration() const
{
    return hasMovie() ? double(m_player->duration()) / 1000.0 : 0.0;
}

QSize VXMovieController::naturalSize() const
{
    // With neither tracks nor a resolution in the metadata the size is invalid, -1 by -1, and
    // aspectRatio answers 0 for it.
    return m_tracks ? m_tracks->naturalSize() : m_player->metaData().value(QMediaMetaData::Resolution).toSize();
}

double VXMovieController::aspectRatio() const
{
    const QSize size = naturalSize();
    return size.height() > 0 ? double(size.width()) / size.height() : 0.0;
}

VXMovieController::TimeValue VXMovieController::seekTimeValue(double seconds, qint32 durationTimescale, double fps)
{
    // 10.5 seconds at a timescale of 600 and 25 frames a second give 6300 / 600. At a timescale of
    // 24 and 29.97 frames the scale becomes 29 and the value 304, cut from 304.5, so the target
    // can lie up to one unit before the time asked for.
    qint32 timescale = durationTimescale;
    if (fps > timescale)
        timescale = qint32(fps);
    return {qint64(seconds * timescale), timescale};
}

double VXMovieController::refreshInterval(double fps)
{
    return fps > 0 ? 1.0 / fps : 1.0 / 30.0;
}

void VXMovieController::setCurrentTime(double seconds)
{
    // The duration to clamp against is not known yet; mediaStatusChanged passes the stored time
    // back in here.
    if (m_waitingForReady) {
        m_targetTime = seconds;
        return;
    }
    // The player pauses for the seek and resumes after it; the delegate hears neither.
    if (!m_wasPlaying)
        m_wasPlaying = m_isPlaying;
    // The pause comes back through setIsPlaying, which stops the timer and unchecks the play
    // button but, with m_wasPlaying set, does not tell the delegate.
    if (m_wasPlaying)
        m_player->pause();
    // The upper limit is applied last, so without a movie, where duration() is 0, the time becomes
    // 0 whatever was asked for.
    m_currentTime = std::min(duration(), std::max(seconds, 0.0));
    // In the movie's own units; the back end then takes milliseconds.
    const qint32 timescale = m_tracks && m_tracks->timescale() > 0 ? m_tracks->timescale() : 1000;
    const TimeValue target = seekTimeValue(m_currentTime, hasMovie() ? timescale : 0, m_fps);
    // 2.5 seconds at a timescale of 600 are 1500 / 600 and go out as 1500 * 1000 / 600 = 2500 ms.
    // The scale is tested because it is the divisor.
    if (hasMovie() && target.timescale > 0)
        m_seeks->seek(qint64(std::llround(double(target.value) * 1000.0 / target.timescale)), m_accuracyScrubbing);
    if (m_wasPlaying) {
        // The flag is cleared only after play(), so that a state change reported from inside the
        // call stays hidden from the delegate as well.
        m_player->play();
        m_wasPlaying = false;
    }
    // Shows the time asked for at once, without waiting for the player to get there.
    showScrubPosition();
    emit currentTimeChanged();
}

void VXMovieController::showScrubPosition()
{
    if (VXSubtitleView *subtitles = subtitleView())
        subtitles->setCurrentTime(m_currentTime);
    // While the user holds the slider, the handle is left to the pointer; the timer would
    // otherwise pull it back to the playing position.
    if (auto *slider = outlet<QSlider>(QStringLiteral("scrubSlider")); slider && !slider->isSliderDown()) {
        const double length = duration();
        // 30 seconds into a movie of 120 give 0.25 * 1000 = 250. A length of 0, as before loading,
        // gives 0 instead of a division by zero.
        slider->setValue(length > 0 ? int(std::lround(m_currentTime / length * sliderSteps)) : 0);
    }
}

void VXMovieController::updateScrubber()
{
    // Here the player's position overwrites m_currentTime and no seek goes out, the reverse of
    // setCurrentTime.
    m_currentTime = hasMovie() ? double(m_player->position()) / 1000.0 : 0.0;
    showScrubPosition();
    emit currentTimeChanged();
}

void VXMovieController::setIsPlaying(bool playing)
{
    // loadMovieURL calls this as well as the player's signal; an unchanged state must not restart
    // the timer or reach the delegate twice.
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    m_scrubberTimer->stop();
    // Rounded up to whole milliseconds: 24 frames a second make 41.67 ms and a timer of 42. The
    // rate is read only here, so it holds until playing next starts.
    if (playing)
        m_scrubberTimer->start(int(std::ceil(refreshInterval(m_fps) * 1000)));
    // Closing the window the movie plays in pauses it.
    if (QWidget *shownIn = isViewLoaded() ? view()->window() : nullptr) {
        if (playing)
            shownIn->installEventFilter(this);
        else
            shownIn->removeEventFilter(this);
    }
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("playButton"))) {
        button->setCheckable(true);
        button->setChecked(playing);
    }
    if (!m_wasPlaying && m_delegate)
        m_delegate->movieControllerChangedPlaying(this, playing);
}

void VXMovieController::togglePlayPause()
{
    // m_isPlaying is not changed here: the player's playbackStateChanged brings the new state back
    // through setIsPlaying.
    if (m_isPlaying)
        m_player->pause();
    else
        m_player->play();
}

void VXMovieController::jumpToBeginning()
{
    // Goes straight to the player, past the clamping and the coalescer; updateScrubber then reads
    // back the position the player reports.
    m_player->setPosition(0);
    updateScrubber();
}

void VXMovieController::scrubThroughMovie(double fraction)
{
    setCurrentTime(fraction * duration());
}

VXMovieView *VXMovieController::movieView() const
{
    return outlet<VXMovieView>(QStringLiteral("movieView"));
}

VXSubtitleView *VXMovieController::subtitleView() const
{
    return outlet<VXSubtitleView>(QStringLiteral("subtitleView"));
}

VXSubtitleList VXMovieController::subtitles() const
{
    VXSubtitleView *view = subtitleView();
    return view ? view->subtitles() : VXSubtitleList();
}

// No list and an empty list both clear the subtitles; they differ in the button, which an empty
// list still shows.
void VXMovieController::setSubtitles(const std::optional<VXSubtitleList> &subtitles)
{
    if (VXSubtitleView *view = subtitleView())
        view->setSubtitles(subtitles.value_or(VXSubtitleList()));
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("subtitleButton")))
        button->setVisible(subtitles.has_value());
}

void VXMovieController::setShowSubtitle(bool show)
{
    m_showSubtitle = show;
    if (VXSubtitleView *view = subtitleView())
        view->setVisible(show);
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("subtitleButton"))) {
        button->setCheckable(true);
        // A checkable button flips itself on a click. Setting it from the state keeps the two
        // together, also when the change comes from code.
        button->setChecked(show);
    }
}

QString VXMovieController::audioTypeForCode(quint32 code)
{
    const AudioCodec *codec = codecFor(code);
    return codec ? QString::fromLatin1(codec->name) : QString();
}

bool VXMovieController::isSaveAudioCode(quint32 code)
{
    const AudioCodec *codec = codecFor(code);
    // A code missing from the table, 0 included, counts as not safe, so the user is asked first.
    return codec && codec->safe;
}

quint32 VXMovieController::audioCodeForTrack(int index) const
{
    // The file's own sample descriptions come first; the player's codec values are mapped to codes
    // only without them. One index serves both lists, so they must name the tracks in the same
    // order.
    if (m_tracks) {
        const QList<VXMovieTracks::Track> audio = m_tracks->audioTracks();
        return index >= 0 && index < audio.size() ? audio.at(index).format : 0;
    }
    const QList<QMediaMetaData> tracks = m_player->audioTracks();
    if (index < 0 || index >= tracks.size())
        return 0;
    switch (tracks.at(index).value(QMediaMetaData::AudioCodec).value<QMediaFormat::AudioCodec>()) {
    case QMediaFormat::AudioCodec::MP3:
        return fourCharacterCode(".mp3");
    case QMediaFormat::AudioCodec::AAC:
        return fourCharacterCode("aac ");
    case QMediaFormat::AudioCodec::AC3:
    // Both kinds share the code that the table names AC3 and marks as not safe.
    case QMediaFormat::AudioCodec::EAC3:
        return fourCharacterCode("ac-3");
    case QMediaFormat::AudioCodec::ALAC:
        return fourCharacterCode("alac");
    case QMediaFormat::AudioCodec::Wave:
        return fourCharacterCode("lpcm");
    // Other codecs, FLAC or Vorbis for example, have no code here: their menu entry shows no codec
    // name, and choosing them asks the user first.
    default:
        return 0;
    }
}

int VXMovieController::audioTrackCount() const
{
    return int(m_player->audioTracks().size());
}

int VXMovieController::audioTrack() const
{
    // The player answers -1 when no track is active; that counts as the first track.
    return std::max(0, m_player->activeAudioTrack());
}

void VXMovieController::setAudioTrack(int index)
{
    const QList<QMediaMetaData> tracks = m_player->audioTracks();
    // Besides having nothing to choose, an empty list would give std::clamp an upper bound of -1
    // below its lower bound, which is undefined.
    if (tracks.isEmpty())
        return;
    // With three tracks an index of 7 becomes 2 and one of -1 becomes 0.
    const int chosen = std::clamp(index, 0, int(tracks.size()) - 1);
    if (!isSaveAudioCode(audioCodeForTrack(chosen))) {
        VXAlertRequest request;
        request.messageText = tr("The audio track you selected may not play on your system or even make the app crash. \nDo you want to continue?");
        request.buttonTitles = {tr("Use Unsafe Audio Track"), tr("Cancel")};
        // 0 stands for the first of the titles above, so their order matters. Any other answer
        // leaves the active track as it is.
        if (VXRunModalAlert(request) != 0)
            return;
    }
    m_player->setActiveAudioTrack(chosen);
}

void VXMovieController::fillAudioMenu(QMenu *menu)
{
    // Built anew at each call, so the entries and the check mark show the player's tracks as they
    // are now.
    menu->clear();
    const QList<QMediaMetaData> tracks = m_player->audioTracks();
    for (int i = 0; i < tracks.size(); ++i) {
        const QVariant language = tracks.at(i).value(QMediaMetaData::Language);
        const QString languageName = language.isValid() ? QLocale::languageToString(language.value<QLocale::Language>()) : QString();
        QAction *item = menu->addAction(QStringLiteral("%1\t\t%2").arg(languageName, audioTypeForCode(audioCodeForTrack(i))));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == audioTrack());
        connect(item, &QAction::triggered, this, [this, i] { setAudioTrack(i); });
    }
}

bool VXMovieController::isFullScreen() const
{
    return !m_fullScreenWindow.isNull();
}

void VXMovieController::toggleFullscreen()
{
    if (isFullScreen()) {
        cancelFullscreen();
        return;
    }
    QWidget *content = view();
    if (!content)
        return;
    // Read before the move, which can take the focus from a widget inside the view.
    QWidget *keyboard = QApplication::focusWidget();
    // The view moves into a window of its own that fills the screen, and back into its place.
    QWidget *parent = content->parentWidget();
    // Must be noted before addWidget below, which gives the view a new parent and takes it out of
    // its old layout.
    m_formerPlace = {parent, parent && parent->layout() ? parent->layout()->indexOf(content) : -1, content->geometry()};
    auto *window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Set before the window is shown, so that the resizes this brings find isFullScreen() true and
    // keep the subtitles above the bar.
    m_fullScreenWindow = window;
    // Escape leaves full screen as the button does, and the keyboard goes back where it was.
    auto *leave = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    connect(leave, &QShortcut::activated, this, &VXMovieController::cancelFullscreen);
    window->showFullScreen();
    platform::appkit::KeyboardReturn::takeKeyboard(*window, keyboard);
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("fullscreenButton"))) {
        button->setCheckable(true);
        button->setChecked(true);
    }
    emit fullScreenChanged(true);
}

void VXMovieController::cancelFullscreen()
{
    if (!m_fullScreenWindow)
        return;
    // Out of full screen from here on, also for the resizes the move back brings.
    QPointer<QWidget> window = m_fullScreenWindow;
    m_fullScreenWindow = nullptr;
    QWidget *content = isViewLoaded() ? view() : nullptr;
    // Taken out and cleared in one step. The parent is a guarded pointer and reads as null if it
    // was deleted meanwhile.
    const Place former = std::exchange(m_formerPlace, Place());
    if (content) {
        // Only a box layout can take the view back at an index: one that stood at index 2 returns
        // there. Any other layout gets it through addWidget, and a parent without a layout gets
        // the old frame.
        auto *box = former.parent ? qobject_cast<QBoxLayout *>(former.parent->layout()) : nullptr;
        if (box && former.layoutIndex >= 0) {
            box->insertWidget(former.layoutIndex, content);
        } else if (former.parent && former.parent->layout()) {
            former.parent->layout()->addWidget(content);
        } else {
            // Placed by hand: the frame it had, not the screen's.
            content->setParent(former.parent);
            // The frame is in the parent's coordinates, so it follows setParent, which also hides
            // the view; hence the show below.
            content->setGeometry(former.geometry);
        }
        // With its place gone (its owner closed meanwhile) it must not stand as a window alone.
        if (former.parent)
            content->show();
        placeControlBar();
        placeSubtitles();
    }
    // Closed only after the view has moved out: the window deletes itself on closing, together
    // with whatever is still inside it.
    window->close();
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("fullscreenButton")))
        button->setChecked(false);
    emit fullScreenChanged(false);
}

void VXMovieController::makeFirstResponder()
{
    // With the focus on this button the space bar plays and pauses.
    if (auto *button = outlet<QAbstractButton>(QStringLiteral("playButton")))
        button->setFocus();
}
