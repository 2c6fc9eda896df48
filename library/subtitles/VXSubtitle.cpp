/*
 * Holds the timing rules of a subtitle, its SubRip output and the repair of a list's timings.
 * Changes to the start pass through setEnd(), which keeps the end from falling before the start;
 * only the constructor and replaceStart() store times unchecked. Property signals go out on every
 * change, while the two posted notifications tell only of a subtitle reaching further in either
 * direction. correctSubtitles() relies on these setters to bring a freshly read list in order.
 */
#include "library/subtitles/VXSubtitle.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/SubRipCues.h"
#include "library/subtitles/VXTimeValueTransformer.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WarningTally.h"

using platform::foundation::MainQueue;
using platform::foundation::NotificationCenter;

using SubRipCues::subtitleTimes;

VXSubtitle::VXSubtitle(const QString &string, double start, double end, bool forced)
    : m_start(start), m_end(end), m_string(string), m_forced(forced)
{
}

void VXSubtitle::setStart(double start)
{
    // Taken before m_start is overwritten, since the end moves by the same amount: 10 to 12 with a
    // new start of 15 becomes 15 to 17.
    const double change = start - m_start;
    m_start = start;
    emit startChanged();
    if (change < 0)
        NotificationCenter::defaultCenter().post(startReducedNotification, this);
    // Comes after m_start is set, because setEnd() clamps against it. Until then observers of
    // startChanged see the old end.
    setEnd(m_end + change);
}

void VXSubtitle::setEnd(double end)
{
    const double previousEnd = m_end;
    m_end = std::max(m_start, end);
    emit endChanged();
    emit durationChanged();
    if (previousEnd < end)
        NotificationCenter::defaultCenter().post(endGrewNotification, this);
}

void VXSubtitle::setDuration(double duration)
{
    setEnd(m_start + duration);
    // Observers that set this duration learn, once their change is over, that it was clamped.
    if (this->duration() != duration)
        MainQueue::async([this] { emit durationChanged(); }, this);
}

void VXSubtitle::replaceStart(double start, double end)
{
    // Skips the clamp and the notification posts, but the property signals still go out. During
    // startChanged the end is still the old one.
    m_start = start;
    emit startChanged();
    m_end = end;
    emit endChanged();
    emit durationChanged();
}

void VXSubtitle::setString(const QString &string)
{
    m_string = string;
    emit stringChanged();
}

QString VXSubtitle::description() const
{
    return QStringLiteral("%1 --> %2%3\n%4")
        .arg(formatedTime(m_start), formatedTime(m_end), m_forced ? QStringLiteral(" !!!") : QString(), m_string);
}

QString VXSubtitle::formatedTime(double seconds)
{
    return subtitleTimes().transformedValue(seconds);
}

VXSubtitleList VXSubtitle::subtitlesFromSubRipString(const QString &text)
{
    return SubRipCues::readAs<VXSubtitle>(text, subtitleTimes(), SubRipCues::Dialect::subRip);
}

bool VXSubtitle::writeSubtitles(const VXSubtitleList &subtitles, const QUrl &url, quint64 encoding,
                                bool useWindowsLineBreak)
{
    QString text;
    unsigned number = 0;
    // Each block is the number, counted from 1, then the timing line and text from description(),
    // then a blank line that closes the cue.
    for (const std::shared_ptr<VXSubtitle> &subtitle : subtitles)
        text += QString::number(++number) + u'\n' + subtitle->description() + QStringLiteral("\n\n");
    return SubRipCues::write(text, url, encoding, useWindowsLineBreak);
}

bool VXSubtitle::writeSubtitles(const VXSubtitleList &subtitles, const QUrl &url)
{
    return writeSubtitles(subtitles, url, StringEncoding::utf8, false);
}

void VXSubtitle::correctSubtitles(const VXSubtitleList &subtitles)
{
    // A file of many overlapping cues needs the same correction over and over: a line per kind.
    enum Correction { start, end, zeroLength };
    platform::foundation::WarningTally warnings;
    // Walks neighbouring pairs from the front, so each start is compared with one that is already
    // corrected.
    for (qsizetype index = 1; index < subtitles.size(); ++index) {
        VXSubtitle &previous = *subtitles[index - 1];
        VXSubtitle &current = *subtitles[index];
        if (current.start() < previous.start()) {
            warnings.add(start, [&] {
                return QStringLiteral("Warning: Correcting subtitle start from %1 to %2")
                    .arg(formatedTime(current.start()), formatedTime(previous.start()));
            });
            // Moves the end along as well: after a cue at 5, one of 3 to 4 becomes 5 to 6.
            current.setStart(previous.start());
        }
        if (previous.end() > current.start()) {
            warnings.add(end, [&] {
                return QStringLiteral("Warning: Correcting subtitle end from %1 to %2")
                    .arg(formatedTime(previous.end()), formatedTime(current.start()));
            });
            // Cues of 1 to 5 and 3 to 6 become 1 to 3 and 3 to 6. The step above ensures that this
            // end is not before the previous start, so setEnd() does not clamp it.
            previous.setEnd(current.start());
        }
        // Readers store times unchecked, so a cue may arrive as 10 to 7; it becomes 10 to 10.
        if (current.end() < current.start()) {
            warnings.add(zeroLength, [&] {
                return QStringLiteral("Warning: Correcting subtitle end from %1 to %2 (has now 0 length)")
                    .arg(formatedTime(current.end()), formatedTime(current.start()));
            });
            current.setEnd(current.start());
        }
    }
}
