#pragma once

#include "library/interface/VXViewController.h"
#include "library/movies/VXMovieTracks.h"
#include "library/subtitles/VXSubtitle.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUrl>

#include <optional>

class QMediaPlayer;
class QGraphicsOpacityEffect;
class VXAlphaFade;
class VXSeekCoalescer;
class QMenu;
class QTimer;
class VXMovieControllerDelegate;
class VXMovieView;
class VXSubtitleView;

// Plays one movie in a view with a control bar (play, scrub slider, subtitles, full screen),
// draws subtitles over the picture, offers the movie's audio tracks by language and codec, and
// tells a delegate when a movie has loaded, failed or started or stopped playing.
class VXMovieController : public VXViewController {
    Q_OBJECT
    Q_PROPERTY(double currentTime READ currentTime WRITE setCurrentTime NOTIFY currentTimeChanged)
public:
    // A seek target in the movie's own units: value / timescale seconds.
    struct TimeValue {
        qint64 value = 0;
        qint32 timescale = 0;
        bool operator==(const TimeValue &) const = default;
    };

    explicit VXMovieController(QObject *parent = nullptr);
    ~VXMovieController() override;

    VXMovieControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXMovieControllerDelegate *delegate) { m_delegate = delegate; }

    // Answers whether a movie is now set (it may still fail to load).
    bool loadMovieURL(const QUrl &url);
    void unloadMovie();
    bool hasMovie() const { return !m_movie.isEmpty(); }
    QUrl movie() const { return m_movie; }
    QMediaPlayer *player() const { return m_player; }
    bool isWaitingForReady() const { return m_waitingForReady; }

    double duration() const;
    double fps() const { return m_fps; }
    // Width over height of the picture; 0 without one.
    double aspectRatio() const;
    QSize naturalSize() const;

    double currentTime() const { return m_currentTime; }
    // Clamped to the movie; stored until the movie is ready.
    void setCurrentTime(double seconds);
    double targetTime() const { return m_targetTime; }
    bool isPlaying() const { return m_isPlaying; }
    // The back end takes no seek tolerance: on, every seek goes out exactly as asked; off
    // (scrubbing), a seek asked for while one is under way replaces any waiting one.
    bool accuracyScrubbing() const { return m_accuracyScrubbing; }
    void setAccuracyScrubbing(bool accurate) { m_accuracyScrubbing = accurate; }
    bool autoShowControls() const { return m_autoShowControls; }
    // Off, the control bar shows and hides on clicks only.
    void setAutoShowControls(bool show);
    // The control bar fades in (0.3 s) and out (0.7 s), and is hidden once faded out.
    void showControls();
    void hideControls();

    // Where a seek to t lands for a movie whose duration counts in durationTimescale units: in
    // the frame rate's units instead when that is finer (truncated to whole frames a second).
    static TimeValue seekTimeValue(double seconds, qint32 durationTimescale, double fps);
    // How often the slider and subtitles follow a playing movie, in seconds: once a frame, 30
    // times a second for a movie without pictures.
    static double refreshInterval(double fps);

    VXSubtitleList subtitles() const;
    // None hides the subtitle button; a list shows it.
    void setSubtitles(const std::optional<VXSubtitleList> &subtitles);
    bool showSubtitle() const { return m_showSubtitle; }
    void setShowSubtitle(bool show);
    VXSubtitleView *subtitleView() const;
    VXMovieView *movieView() const;

    // Audio tracks: the codec name and whether it is known to play safely, by four-character
    // code ('lpcm' is 0x6C70636D); the code of a track as the back end describes it.
    static QString audioTypeForCode(quint32 code);
    static bool isSaveAudioCode(quint32 code);
    quint32 audioCodeForTrack(int index) const;
    int audioTrackCount() const;
    int audioTrack() const;
    // Clamped to the last track; a track of an unsafe codec only after the user agrees.
    void setAudioTrack(int index);
    void fillAudioMenu(QMenu *menu);

    bool isFullScreen() const;

public slots:
    void togglePlayPause();
    void toggleSubtitle() { setShowSubtitle(!m_showSubtitle); }
    void jumpToBeginning();
    void scrubThroughMovie(double fraction);
    void toggleFullscreen();
    void cancelFullscreen();
    void makeFirstResponder();

signals:
    void currentTimeChanged();
    // The view went into its full-screen window, or came back to its place.
    void fullScreenChanged(bool fullScreen);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePlayer();
    void setIsPlaying(bool playing);
    void mediaStatusChanged();
    void updateScrubber();
    void placeControlBar();
    // Over the picture (not the bands beside it) and, in full screen, above the control bar.
    void placeSubtitles();
    void showScrubPosition();
    QGraphicsOpacityEffect *controlsOpacity() const;

    VXMovieControllerDelegate *m_delegate = nullptr;
    QMediaPlayer *m_player = nullptr;
    QTimer *m_scrubberTimer = nullptr;
    VXAlphaFade *m_controlsFade = nullptr;
    VXSeekCoalescer *m_seeks = nullptr;
    QUrl m_movie;
    double m_currentTime = 0.0;
    double m_targetTime = 0.0;
    double m_fps = 0.0;
    std::optional<VXMovieTracks> m_tracks;
    bool m_isPlaying = false;
    bool m_showSubtitle = false;
    bool m_autoShowControls = true;
    bool m_accuracyScrubbing = false;
    bool m_waitingForReady = false;
    bool m_wasPlaying = false;
    QPointer<QWidget> m_fullScreenWindow;
    // Where the view stood before it went full screen: its parent, its place in the parent's
    // layout (-1 outside one) and its frame, for it to go back exactly there.
    struct Place {
        QPointer<QWidget> parent;
        int layoutIndex = -1;
        QRect geometry;
    };
    Place m_formerPlace;
};
