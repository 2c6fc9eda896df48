/*
 * Reads chapter marks, closes the gaps between them and writes them out as WebVTT. Loading goes
 * from the file's text through SubRipCues to a list of marks, which correctChapterMarks() then
 * changes in place. Reading and writing share one transformer, so both use the same decimal
 * symbols. Changes made through the time setters are announced by a notification.
 */
#include "library/subtitles/VXVideoText.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/SubRipCues.h"
#include "library/subtitles/VXTimeValueTransformer.h"
#include "platform/foundation/NotificationCenter.h"

using platform::foundation::NotificationCenter;

namespace {

// Writes "." (as WebVTT wants) and reads both "." and ",".
const VXTimeValueTransformer &chapterTimes()
{
    // The constructor picks the locale's symbol, so "." has to be set afterwards, before the
    // object becomes constant.
    static const VXTimeValueTransformer transformer = [] {
        VXTimeValueTransformer times;
        times.setDecimalSymbol(QStringLiteral("."));
        return times;
    }();
    return transformer;
}

}  // namespace

void VXVideoText::setStart(double start)
{
    VXSubtitle::setStart(start);
    // Posted after the base class has run, and on every call, even when the time is the same as
    // before.
    NotificationCenter::defaultCenter().post(timeChangedNotification, this);
}

void VXVideoText::setEnd(double end)
{
    VXSubtitle::setEnd(end);
    NotificationCenter::defaultCenter().post(timeChangedNotification, this);
}

VXVideoTextList VXVideoText::chapterMarksFromVideoTextTracks(const QString &text)
{
    return SubRipCues::readAs<VXVideoText>(text, chapterTimes(), SubRipCues::Dialect::chapters);
}

VXVideoTextList VXVideoText::videoTextsFromFileAtURL(const QUrl &url, double length, quint64 encoding,
                                                     bool encodingIsOptional)
{
    const std::optional<QString> text = stringWithContentsOfURL(url, encoding, encodingIsOptional);
    if (!text)
        return {};
    VXVideoTextList marks = chapterMarksFromVideoTextTracks(*text);
    // An empty list must skip the correction, which would otherwise add an untitled mark and hide
    // that nothing was read.
    if (!marks.isEmpty())
        correctChapterMarks(marks, length);
    return marks;
}

void VXVideoText::correctChapterMarks(VXVideoTextList &marks, double length)
{
    if (marks.isEmpty())
        marks.append(std::make_shared<VXVideoText>(QString(), 0, 0));
    marks.first()->setStart(0);
    double boundary = std::max(length, marks.last()->start());
    // Runs backwards because each mark ends where the following one starts. With length 100 and
    // starts 0, 40, 30, the last becomes 30 to 100, the middle one is pulled back to 30 to 30, and
    // the first becomes 0 to 30.
    for (qsizetype index = marks.size() - 1; index >= 0; --index) {
        VXVideoText &mark = *marks[index];
        if (mark.start() > boundary)
            mark.setStart(boundary);
        mark.setEnd(boundary);
        boundary = mark.start();
    }
}

bool VXVideoText::writeVideoText(const VXVideoTextList &marks, const QUrl &url, quint64 encoding,
                                 bool useWindowsLineBreak)
{
    QString text = QStringLiteral("WEBVTT\n\n");
    unsigned number = 0;
    for (const std::shared_ptr<VXVideoText> &mark : marks) {
        text += QStringLiteral("Chapter %1\n").arg(++number);
        // The three texts are filled in by one call, so a title that contains "%1" is not itself
        // treated as a placeholder.
        text += QStringLiteral("%1 --> %2\n%3\n\n")
                    .arg(chapterTimes().transformedValue(mark->start()),
                         chapterTimes().transformedValue(mark->end()), mark->string());
    }
    return SubRipCues::write(text, url, encoding, useWindowsLineBreak);
}

bool VXVideoText::writeVideoText(const VXVideoTextList &marks, const QUrl &url)
{
    return writeVideoText(marks, url, StringEncoding::utf8, false);
}
