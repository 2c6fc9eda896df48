#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class VXTimeValueTransformer;

// The cue reader behind SubRip subtitles and chapter marks: numbered cues separated by blank
// lines, each with a timing line "start --> end[ !!!]" and text lines.
namespace SubRipCues {

struct Cue {
    QString text;
    double start = 0.0;
    double end = 0.0;
    bool forced = false;
};

// In both, "\r\n", "\n" and "\r" end lines.
enum class Dialect {
    subRip,
    // WebVTT chapters: "Chapter n" is a cue number; header lines and cue identifiers are skipped.
    chapters,
};

// The times of subtitles: written with ",", read with "," or ".".
const VXTimeValueTransformer &subtitleTimes();

// The cues in reading order (empty when none); nothing when a cue number is followed by a line
// that is neither a number nor a timing line, unless that line ends a file cut short: then the
// cues before it.
std::optional<QList<Cue>> read(const QString &text, const VXTimeValueTransformer &times, Dialect dialect);

// The cues as subtitles of the given class; empty when the text was rejected.
template <typename Subtitle>
QList<std::shared_ptr<Subtitle>> readAs(const QString &text, const VXTimeValueTransformer &times, Dialect dialect)
{
    QList<std::shared_ptr<Subtitle>> subtitles;
    if (const std::optional<QList<Cue>> cues = read(text, times, dialect)) {
        for (const Cue &cue : *cues)
            subtitles.append(std::make_shared<Subtitle>(cue.text, cue.start, cue.end, cue.forced));
    }
    return subtitles;
}

// Writes a text made with "\n" line ends atomically: "\r\n" on request, UTF-8 when the
// encoding is 0. A failure is logged and answers false.
bool write(QString text, const QUrl &url, quint64 encoding, bool useWindowsLineBreak);

}  // namespace SubRipCues
