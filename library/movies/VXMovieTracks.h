#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// What a QuickTime or MPEG-4 movie file says about its tracks, read from its sample
// descriptions: the media back end reports neither frame rates, picture sizes nor the audio
// codecs of the tracks. Every box is checked against its parent's bounds; a file that is not
// such a movie gives none.
class VXMovieTracks {
public:
    struct Track {
        bool isVideo = false;
        bool isAudio = false;
        // The sample description's four-character code; uncompressed PCM of any byte order or
        // sample size counts as 'lpcm', MPEG-4 audio as 'aac ' and MP3 as '.mp3'.
        quint32 format = 0;
        QSize naturalSize;      // video only
        double frameRate = 0;   // video only: the nominal rate of its first samples
        qint32 timescale = 0;   // units a second of the track's media
    };

    static std::optional<VXMovieTracks> readFile(const QString &path);

    qint32 timescale() const { return m_timescale; }
    double duration() const { return m_timescale > 0 ? double(m_duration) / m_timescale : 0.0; }
    const QList<Track> &tracks() const { return m_tracks; }
    QList<Track> audioTracks() const;
    // The highest frame rate among the video tracks, 0 without video.
    double fps() const;
    // The last video track's size; empty without video.
    QSize naturalSize() const;

private:
    qint32 m_timescale = 0;
    quint64 m_duration = 0;
    QList<Track> m_tracks;
};
