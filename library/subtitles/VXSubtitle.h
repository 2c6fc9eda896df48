#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class VXSubtitle;
using VXSubtitleList = QList<std::shared_ptr<VXSubtitle>>;

// One timed text of a movie: start and end in seconds, the text (lines separated by "\n") and a
// forced mark. Its end never falls before its start once set through setEnd. The class reads
// subtitle files (SubRip, SubViewer, MicroDVD, SubStation Alpha, plain text) and writes SubRip;
// a reader that understands nothing answers an empty list, and no file makes a reader fail
// worse than that.
class VXSubtitle : public QObject {
    Q_OBJECT
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(double end READ end WRITE setEnd NOTIFY endChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QString string READ string WRITE setString NOTIFY stringChanged)

public:
    static inline const QString startReducedNotification = QStringLiteral("VXSubtitleStartReduced");
    static inline const QString endGrewNotification = QStringLiteral("VXSubtitleEndGrew");

    // The values are stored as given, unchecked.
    VXSubtitle(const QString &string, double start, double end, bool forced = false);

    double start() const { return m_start; }
    // Moves the whole subtitle: the end follows the start.
    virtual void setStart(double start);
    double end() const { return m_end; }
    // Never before the start.
    virtual void setEnd(double end);
    double duration() const { return m_end - m_start; }
    void setDuration(double duration);
    // Sets both unchecked, without notifications.
    void replaceStart(double start, double end);

    const QString &string() const { return m_string; }
    void setString(const QString &string);
    bool forced() const { return m_forced; }
    void setForced(bool forced) { m_forced = forced; }
    bool fixed() const { return m_fixed; }
    void setFixed(bool fixed) { m_fixed = fixed; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // "start --> end[ !!!]\ntext".
    QString description() const;

    // "00:01:02,500" for 62.5.
    static QString formatedTime(double seconds);

    // SubRip text: the whole text is rejected when a cue number is followed by anything but a
    // timing line.
    static VXSubtitleList subtitlesFromSubRipString(const QString &text);
    // Atomically, UTF-8 when the encoding is 0; false (and a log line) on failure.
    static bool writeSubtitles(const VXSubtitleList &subtitles, const QUrl &url, quint64 encoding,
                               bool useWindowsLineBreak);
    static bool writeSubtitles(const VXSubtitleList &subtitles, const QUrl &url);
    // Repairs overlapping and backward timings in place; the order is kept.
    static void correctSubtitles(const VXSubtitleList &subtitles);

    // Reading subtitle files, in any of the five formats, with encoding detection. fps 0 means
    // 25 (MicroDVD); length 0 means 4 seconds a line (plain text); encoding 0 means none given.
    static VXSubtitleList subtitlesFromFileAtURL(const QUrl &url, double fps, double length, quint64 encoding,
                                                 bool encodingIsOptional);
    static VXSubtitleList subtitlesFromFileAtURL(const QUrl &url, double fps = 0, double length = 0);

    // The file's text in the given encoding, the detected one or a guessed one; when none fits,
    // the person is asked for an encoding in a modal alert, until they cancel. Main thread only.
    static std::optional<QString> stringWithContentsOfURL(const QUrl &url, quint64 encoding, bool encodingIsOptional);

    static VXSubtitleList subtitlesFromSubViewerString(const QString &text);
    static VXSubtitleList subtitlesFromMicroDVDString(const QString &text, double fps);
    static VXSubtitleList subtitlesFromSubStationAlphaString(const QString &text);
    static VXSubtitleList subtitlesFromText(const QString &text, double length);

signals:
    void startChanged();
    void endChanged();
    void durationChanged();
    void stringChanged();

private:
    double m_start;
    double m_end;
    QString m_string;
    bool m_forced;
    bool m_fixed = false;
    bool m_active = false;
};
