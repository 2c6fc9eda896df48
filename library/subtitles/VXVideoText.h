#pragma once

#include "library/subtitles/VXSubtitle.h"

class VXVideoText;
using VXVideoTextList = QList<std::shared_ptr<VXVideoText>>;

// A chapter mark of a movie: its text is the chapter's title, its start and end bound the
// chapter. Marks are read from SubRip-like text whose cue numbers may be written "Chapter n",
// made to cover the whole movie without gaps, and written as WebVTT chapters.
class VXVideoText : public VXSubtitle {
    Q_OBJECT

public:
    static inline const QString timeChangedNotification = QStringLiteral("VXVideoTextTimeChanged");

    using VXSubtitle::VXSubtitle;

    void setStart(double start) override;
    void setEnd(double end) override;

    // Empty when the text is rejected or has no mark.
    static VXVideoTextList chapterMarksFromVideoTextTracks(const QString &text);
    // The marks of a file, corrected to cover `length` seconds; empty when none were read.
    static VXVideoTextList videoTextsFromFileAtURL(const QUrl &url, double length, quint64 encoding,
                                                   bool encodingIsOptional);
    // The first mark starts at 0, each ends where the next starts, the last at max(length, its
    // start). An empty list gets one untitled mark.
    static void correctChapterMarks(VXVideoTextList &marks, double length);

    // Atomically, UTF-8 when the encoding is 0; false (and a log line) on failure.
    static bool writeVideoText(const VXVideoTextList &marks, const QUrl &url, quint64 encoding,
                               bool useWindowsLineBreak);
    static bool writeVideoText(const VXVideoTextList &marks, const QUrl &url);
};
