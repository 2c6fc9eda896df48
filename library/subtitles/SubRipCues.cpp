/*
 * Reads cues line by line with a small state machine and writes finished subtitle text to a file.
 * Each non-blank line is taken as a timing line, cue text, a skipped WebVTT line or a cue number,
 * depending on the state the lines before it left. A timing line opens a pending cue, later text
 * lines fill it, and the next timing line or the end of the input moves it to the result. Odd
 * numbers and times only add warnings; a stray line after a cue number rejects the whole text.
 */
#include "library/subtitles/SubRipCues.h"

#include "library/subtitles/StringEncoding.h"
#include "library/subtitles/TextFile.h"
#include "library/subtitles/TextLines.h"
#include "library/subtitles/TextNumbers.h"
#include "library/subtitles/VXTimeValueTransformer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WarningTally.h"

#include <algorithm>
#include <limits>

using platform::foundation::Log;

namespace SubRipCues {

namespace {

// What the last meaningful line was. Only afterTiming takes every non-blank line as text; the
// states after a number expect a timing line, and afterTextAndBlank accepts a new cue or more text
// for the old one.
enum class State {
    nothingRead,
    afterNumber,
    afterNumberAndBlank,
    afterTiming,
    afterTextAndBlank,
};

const QString timingArrow = QStringLiteral("-->");
const QString forcedMark = QStringLiteral("!!!");

class Reader {
public:
    Reader(const VXTimeValueTransformer &times, Dialect dialect) : m_times(times), m_dialect(dialect) {}

    // Good for one call per Reader, as the state, pending cue and result are not reset.
    std::optional<QList<Cue>> read(const QStringList &lines)
    {
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QString line = lines[index].trimmed();
            if (line.isEmpty()) {
                skipBlank();
            } else if (m_state != State::afterTiming && line.contains(timingArrow)) {
                // Not reached directly after a timing line or its text, so an arrow inside a cue's
                // text stays text until a blank line.
                readTiming(line);
            } else if (m_state == State::afterTiming) {
                appendText(line);
            } else if (m_dialect == Dialect::chapters && isWebVTTHeaderOrIdentifier(lines, index)) {
                continue;
            } else if (!readOtherLine(line, index + 1, isNumberedCueStart(lines, index))) {
                // A file cut short inside the timing line of its last cue keeps the cues before.
                if (m_hasPending && isLastLine(lines, index) && isStartOfTimingLine(line))
                    break;
                return std::nullopt;
            }
        }
        // A last cue without text is left out; an earlier one was already appended by readTiming.
        if (!m_pending.text.isEmpty())
            m_cues.append(m_pending);
        return m_cues;
    }

private:
    static bool isLastLine(const QStringList &lines, qsizetype index)
    {
        // Trailing blank lines do not count, so a broken line followed by empty ones is still the
        // last.
        for (qsizetype later = index + 1; later < lines.size(); ++later) {
            if (!lines[later].trimmed().isEmpty())
                return false;
        }
        return true;
    }

    static bool isStartOfTimingLine(const QString &line)
    {
        // Holds what a timing line is made of, including the forced mark: "00:01:02,5" passes,
        // "Hello" does not.
        static const QString timingCharacters = QStringLiteral("0123456789:,.->! ");
        for (const QChar character : line) {
            if (!timingCharacters.contains(character))
                return false;
        }
        return true;
    }

    // WebVTT allows header lines ("Kind: chapters") after its first line, up to the first blank
    // line, and an identifier of any words before a cue's timing line: neither is a cue number.
    bool isWebVTTHeaderOrIdentifier(const QStringList &lines, qsizetype index)
    {
        // Also updates the header flag, so it has to see the lines in order. The "WEBVTT" line
        // itself answers false and goes on to readOtherLine, which takes it as a number because
        // nothing was read before.
        if (index == 0 && lines[0].trimmed().startsWith(QLatin1String("WEBVTT")))
            m_inWebVTTHeader = true;
        else if (m_inWebVTTHeader && index > 0 && lines[index - 1].trimmed().isEmpty())
            m_inWebVTTHeader = false;
        if (m_inWebVTTHeader)
            return index > 0;
        const bool beforeTiming = index + 1 < lines.size() && lines[index + 1].contains(timingArrow);
        // "Chapter" lines and positive numbers are not identifiers; they go on to readOtherLine as
        // cue numbers.
        return beforeTiming && !lines[index].contains(QLatin1String("chapter"), Qt::CaseInsensitive)
            && TextNumbers::integerValue(lines[index].trimmed()) <= 0;
    }

    void skipBlank()
    {
        if (m_state == State::afterNumber)
            m_state = State::afterNumberAndBlank;
        else if (m_state == State::afterTiming)
            m_state = State::afterTextAndBlank;
    }

    void readTiming(const QString &line)
    {
        const qsizetype arrow = line.indexOf(timingArrow);
        const QString startText = line.first(arrow);
        QString endText = line.sliced(arrow + timingArrow.size());
        bool forced = false;
        // Text after the mark is dropped with it: " 00:00:02,000 !!!" leaves " 00:00:02,000 " as
        // the end time.
        if (const qsizetype mark = endText.indexOf(forcedMark); mark >= 0) {
            endText.truncate(mark);
            forced = true;
        }
        const double start = m_times.reverseTransformedValue(startText);
        const double end = m_times.reverseTransformedValue(endText);
        // Overlapping or reversed times are only reported; the cue keeps them as read.
        if (start < m_previousEnd) {
            m_warnings.add(startsBeforeLastEnd, [&] {
                return QStringLiteral("Parsing Warning: Line '%1' starts %2 before last end %3")
                    .arg(line, m_times.transformedValue(start), m_times.transformedValue(m_previousEnd));
            });
        }
        if (end < start) {
            m_warnings.add(endsBeforeItStarts, [&] {
                return QStringLiteral("Parsing Warning: Line '%1' ends %2 before it starts %3")
                    .arg(line, m_times.transformedValue(end), m_times.transformedValue(start));
            });
        }
        // The cue before is complete only now, since text after a blank line could still have
        // joined it.
        if (m_hasPending)
            m_cues.append(m_pending);
        m_pending = Cue{QString(), start, end, forced};
        m_hasPending = true;
        m_previousEnd = end;
        m_state = State::afterTiming;
    }

    // Whether the line is a whole number right before a timing line: a cue number, also 0, which
    // some files number their cues from, and never text of the cue before.
    static bool isNumberedCueStart(const QStringList &lines, qsizetype index)
    {
        const QString line = lines[index].trimmed();
        return !line.isEmpty() && std::all_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
            && index + 1 < lines.size() && lines[index + 1].contains(timingArrow);
    }

    // A line outside a cue's text: a cue number, or text after a blank line inside a cue.
    bool readOtherLine(const QString &line, qsizetype lineNumber, bool numberedCueStart)
    {
        if (m_dialect == Dialect::chapters) {
            const qsizetype chapter = line.indexOf(QLatin1String("chapter"), 0, Qt::CaseInsensitive);
            if (chapter >= 0) {
                // The 7 is the length of "chapter": "Chapter 12" hands on " 12".
                readNumber(TextNumbers::integerValue(QStringView(line).sliced(chapter + 7)));
                return true;
            }
        }
        const qint64 number = TextNumbers::integerValue(line);
        // The first line of the input counts as a number whatever it holds, so a title line there
        // does not reject the text.
        if (number > 0 || m_state == State::nothingRead || numberedCueStart) {
            readNumber(number);
            return true;
        }
        if (m_state == State::afterNumber || m_state == State::afterNumberAndBlank) {
            // Writes the collected warnings ahead of the message about the failure.
            m_warnings.write();
            Log::warning(QStringLiteral("Parsing SRT fails in line (%1) '%2'").arg(lineNumber).arg(line));
            return false;
        }
        // Only afterTextAndBlank gets here. The blank line itself is lost: "A", blank, "B" becomes
        // "A\nB".
        appendText(line);
        return true;
    }

    void readNumber(qint64 number)
    {
        // The limit test keeps the addition from overflowing. Counting is expected to start at 1,
        // so a file numbered from 0 gets one warning for its first cue.
        const bool followsLast = m_lastNumber < std::numeric_limits<qint64>::max() && number == m_lastNumber + 1;
        if (!followsLast) {
            m_warnings.add(numberOutOfOrder, [&] {
                return QStringLiteral("Parsing Warning: Line %1 followed line %2").arg(number).arg(m_lastNumber);
            });
        }
        m_lastNumber = number;
        m_state = State::afterNumber;
    }

    void appendText(const QString &line)
    {
        // Lines arrive here non-blank, so empty text means the cue has no line yet.
        if (m_pending.text.isEmpty()) {
            m_pending.text = line;
            m_extraLines = 0;
            return;
        }
        m_pending.text += u'\n' + line;
        // The first line counts as 0, so the warning starts with the fifth; the line is kept all
        // the same.
        if (++m_extraLines >= 4) {
            m_warnings.add(moreThanFourLines,
                           [&] { return QStringLiteral("Parsing Warning: More then 4 Lines in one subtitle (%1)").arg(line); });
        }
    }

    // Held by reference: the transformer must outlive the Reader.
    const VXTimeValueTransformer &m_times;
    const Dialect m_dialect;
    State m_state = State::nothingRead;
    Cue m_pending;
    bool m_hasPending = false;
    double m_previousEnd = 0.0;
    qint64 m_lastNumber = 0;
    qsizetype m_extraLines = 0;
    bool m_inWebVTTHeader = false;
    QList<Cue> m_cues;
    // Faults of a file of many cues are mostly the same fault over and over.
    enum Warning { startsBeforeLastEnd, endsBeforeItStarts, numberOutOfOrder, moreThanFourLines };
    platform::foundation::WarningTally m_warnings;
};

}  // namespace

const VXTimeValueTransformer &subtitleTimes()
{
    static const VXTimeValueTransformer transformer = [] {
        VXTimeValueTransformer times;
        times.setLocalized(false);
        return times;
    }();
    return transformer;
}

std::optional<QList<Cue>> read(const QString &text, const VXTimeValueTransformer &times, Dialect dialect)
{
    return Reader(times, dialect).read(TextLines::split(text));
}

bool write(QString text, const QUrl &url, quint64 encoding, bool useWindowsLineBreak)
{
    // Expects bare "\n" line ends; an existing "\r\n" would become "\r\r\n".
    if (useWindowsLineBreak)
        text.replace(u'\n', QStringLiteral("\r\n"));
    std::optional<TextFileError> error;
    if (TextFile::write(url.toLocalFile(), text, encoding ? encoding : StringEncoding::utf8, &error))
        return true;
    // Relies on a failed write having filled in the error.
    Log::warning(QStringLiteral("Could not save file, because: %1").arg(error->description()));
    return false;
}

}  // namespace SubRipCues
