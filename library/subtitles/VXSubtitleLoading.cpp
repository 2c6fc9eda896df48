// Reading subtitle files: the text loading with encoding detection, and the readers of the
// formats other than SubRip.
#include "library/subtitles/VXSubtitle.h"

#include "library/foundation/VXAlert.h"
#include "library/subtitles/SubRipCues.h"
#include "library/subtitles/TextByteSniffer.h"
#include "library/subtitles/TextFile.h"
#include "library/subtitles/TextLines.h"
#include "library/subtitles/TextNumbers.h"
#include "library/subtitles/VXEncoding.h"
#include "library/subtitles/VXEncodingChooser.h"
#include "library/subtitles/VXEncodingPopupButton.h"
#include "library/subtitles/VXTimeValueTransformer.h"
#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

using platform::foundation::Log;

namespace {

// "." stops at every kind of line end, "\r" included, so "(.*)\r?\n" leaves the "\r" of a
// CRLF line out of the capture.
QRegularExpression linePattern(const QString &pattern)
{
    // PCRE accepts (*ANY) only at the very start of a pattern, hence the prefix here rather than
    // an addition by the callers.
    return QRegularExpression(QStringLiteral("(*ANY)") + pattern);
}

double readTime(QStringView text)
{
    return SubRipCues::subtitleTimes().reverseTransformedValue(text.toString());
}

bool isLineEnd(QChar character)
{
    const char16_t unit = character.unicode();
    // The single characters that (*ANY) treats as line ends, so that DialogueLines ends a line
    // where "." would. The range covers "\n", vertical tab, form feed and "\r".
    return (unit >= u'\n' && unit <= u'\r') || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

// Matches of "Dialogue\s*:\s*([^,]*),…,(.*)\n" with as many fields as the Format line names (the
// last one takes the rest of the line, commas included) in a text with "\n" line ends (the last
// line may have none), found by hand: with a regular expression, a file of many Dialogue lines
// short of commas costs time quadratic in its length.
class DialogueLines {
public:
    // SubStation Alpha names ten fields at most; a few more leave room for other writers while
    // the work per Dialogue line stays small.
    static constexpr qsizetype maximumFieldCount = 32;

    // Prepares, for every position, where the next comma and the next line end are, so that
    // matchAt() jumps from field to field without scanning. The value size means that none
    // follows. For "a,b\n" the comma table is 1, 1, 4, 4, 4 and the line-end table 3, 3, 3, 3, 4.
    DialogueLines(const QString &text, qsizetype fieldCount)
        : m_text(text), m_fieldCount(fieldCount), m_nextComma(text.size() + 1), m_nextLineEnd(text.size() + 1)
    {
        const qsizetype size = text.size();
        // The extra entry at size lets matchAt() look up a position just past the last character,
        // as after a closing comma.
        m_nextComma[size] = size;
        m_nextLineEnd[size] = size;
        // Runs backwards because each entry copies its right neighbour unless its own character is
        // the one sought. This takes one pass over the text.
        for (qsizetype index = size - 1; index >= 0; --index) {
            m_nextComma[index] = text[index] == u',' ? index : m_nextComma[index + 1];
            m_nextLineEnd[index] = isLineEnd(text[index]) ? index : m_nextLineEnd[index + 1];
        }
    }

    // The fields of the next match at or after `from`, which moves past the match.
    std::optional<QList<QStringView>> next(qsizetype &from) const
    {
        static const QString keyword = QStringLiteral("Dialogue");
        // After a failed match the search resumes one character on, so a keyword inside the text
        // just tried is still found.
        for (qsizetype start = m_text.indexOf(keyword, from); start >= 0;
             start = m_text.indexOf(keyword, start + 1)) {
            qsizetype end = 0;
            if (std::optional<QList<QStringView>> fields = matchAt(start + keyword.size(), end)) {
                // The next call starts behind the whole matched line, so the word "Dialogue"
                // within a subtitle's text starts no second match.
                from = end;
                return fields;
            }
        }
        // With the position at the end, further calls find nothing.
        from = m_text.size();
        return std::nullopt;
    }

private:
    // Matches from just behind the keyword. The end is written only on success, and the result
    // then holds exactly m_fieldCount fields.
    std::optional<QList<QStringView>> matchAt(qsizetype position, qsizetype &matchEnd) const
    {
        const qsizetype size = m_text.size();
        position = skipSpace(position);
        if (position >= size || m_text[position] != u':')
            return std::nullopt;
        // Like "\s*", this also passes over line ends.
        position = skipSpace(position + 1);
        QList<QStringView> fields;
        for (qsizetype field = 0; field < m_fieldCount - 1; ++field) {
            // The search for a comma does not stop at line ends, just as "[^,]*" would not.
            const qsizetype comma = m_nextComma[position];
            if (comma >= size)
                return std::nullopt;
            fields.append(QStringView(m_text).sliced(position, comma - position));
            // At most size, which both tables have an entry for.
            position = comma + 1;
        }
        // The last line of a file counts without a line end.
        const qsizetype lineEnd = m_nextLineEnd[position];
        // The last field must reach a "\n" or the end of the text. Any other line end, such as
        // U+2028, makes the match fail, as "." does not cross it and no "\n" follows.
        if (lineEnd == size)
            matchEnd = size;
        else if (m_text[lineEnd] == u'\n')
            matchEnd = lineEnd + 1;
        else
            return std::nullopt;
        // Commas need no care here: with four fields, "Dialogue: 0,1,2,Hi, you" gives "0", "1",
        // "2" and "Hi, you".
        fields.append(QStringView(m_text).sliced(position, lineEnd - position));
        return fields;
    }

    qsizetype skipSpace(qsizetype position) const
    {
        while (position < m_text.size() && m_text[position].isSpace())
            ++position;
        return position;
    }

    // Only a reference, and the returned fields are views into the same text. The string must
    // outlive this object and the fields, so never pass a temporary.
    const QString &m_text;
    const qsizetype m_fieldCount;
    // Both tables have one entry more than the text has characters.
    std::vector<qsizetype> m_nextComma;
    std::vector<qsizetype> m_nextLineEnd;
};

}  // namespace

// Checks first that the file can hold text, then tries encodings in rounds. Each failed round asks
// for another encoding, and the loop ends with a text or when the alert is cancelled.
std::optional<QString> VXSubtitle::stringWithContentsOfURL(const QUrl &url, quint64 encoding, bool encodingIsOptional)
{
    const QString path = url.toLocalFile();
    // No encoding makes text of a file that is there but cannot be read (too large, a device or a
    // pipe) or of a binary file: refuse it before the encodings are tried and the person is asked
    // for one.
    std::optional<TextFileError> readError;
    const std::optional<QByteArray> bytes = TextFile::readBytes(path, &readError);
    // A missing file is let through to the loop, where the read attempts report it.
    const bool missing = readError && readError->code == TextFileError::readNoSuchFile;
    if ((!bytes && !missing) || (bytes && !TextByteSniffer::looksLikeText(*bytes))) {
        // A file that was read but looks binary has no read error, so the message brings its own
        // reason.
        Log::warning(QStringLiteral("Could not load subtitle '%1', because: %2")
                         .arg(path, readError ? readError->description() : QStringLiteral("the file holds no text")));
        return std::nullopt;
    }
    quint64 currentEncoding = encoding;
    // The flag only decides where the given encoding stands in a round: before detection when it
    // is binding, after it when it is optional. This holds for an encoding chosen in the alert
    // too.
    for (;;) {
        // Fresh in each round, so the log does not name the failure of an earlier encoding.
        std::optional<TextFileError> lastError;
        if (!encodingIsOptional) {
            if (std::optional<QString> text = TextFile::read(path, currentEncoding, &lastError))
                return text;
        }
        quint64 detectedEncoding = 0;
        if (std::optional<QString> text = TextFile::readDetecting(path, &detectedEncoding, &lastError))
            return text;
        if (encodingIsOptional) {
            if (std::optional<QString> text = TextFile::read(path, currentEncoding, &lastError))
                return text;
        }
        // Tried last, because it reads the file once per tester and its answer is a guess from
        // character weights.
        if (std::optional<QString> text = VXEncodingChooser::sharedEncodingChooser().contentOfFile(path, 0.6, &lastError))
            return text;
        Log::warning(QStringLiteral("Could not load subtitle '%1', because: %2")
                         .arg(path, lastError ? lastError->description() : QString()));

        // Lives on the stack and is only lent to the alert as a pointer. It must exist until the
        // choice has been read below.
        VXEncodingPopupButton encodings(QRectF(0, 0, 200, 26));
        // An encoding the table lacks leaves the first entry selected.
        encodings.selectItemWithEncoding(currentEncoding);
        VXAlertRequest question;
        question.messageText = QStringLiteral("File language problem:");
        question.informativeText =
            QStringLiteral("Could not open subtitle file using '%1' encoding. Please select a different encoding:")
                .arg(VXEncoding::nameForEncoding(currentEncoding));
        question.buttonTitles = {QStringLiteral("Use Selected"), QStringLiteral("Cancel")};
        question.accessoryView = &encodings;
        // The answer 0 belongs to the first title, "Use Selected", so the order of the titles
        // matters; every other answer gives up.
        if (VXRunModalAlert(question) != 0)
            return std::nullopt;
        currentEncoding = encodings.selectedEncoding();
    }
}

// Tries the readers in turn until one returns subtitles; an empty list means that the text is not
// in that reader's format.
VXSubtitleList VXSubtitle::subtitlesFromFileAtURL(const QUrl &url, double fps, double length, quint64 encoding,
                                                  bool encodingIsOptional)
{
    const std::optional<QString> text = stringWithContentsOfURL(url, encoding, encodingIsOptional);
    if (!text)
        return {};
    VXSubtitleList subtitles = subtitlesFromSubRipString(*text);
    if (subtitles.isEmpty())
        subtitles = subtitlesFromSubViewerString(*text);
    if (subtitles.isEmpty())
        subtitles = subtitlesFromMicroDVDString(*text, fps == 0 ? 25 : fps);
    if (subtitles.isEmpty())
        subtitles = subtitlesFromSubStationAlphaString(*text);
    // Plain text comes last and only for a "txt" suffix in upper or lower case, because that
    // reader takes lines of any form and would hide a failure to recognise the format.
    if (subtitles.isEmpty() && QFileInfo(url.path()).suffix().toLower() == QLatin1String("txt"))
        subtitles = subtitlesFromText(*text, length);
    // The readers take times as the file states them, so order and overlaps are settled here for
    // all formats at once.
    correctSubtitles(subtitles);
    return subtitles;
}

VXSubtitleList VXSubtitle::subtitlesFromFileAtURL(const QUrl &url, double fps, double length)
{
    // Encoding 0 marked as optional puts detection first.
    return subtitlesFromFileAtURL(url, fps, length, 0, true);
}

VXSubtitleList VXSubtitle::subtitlesFromSubViewerString(const QString &text)
{
    // Groups 1 to 4 are the start, 5 to 8 the end and 9 the text up to the line end. Each time
    // part must be exactly two characters wide.
    static const QRegularExpression cue = linePattern(QStringLiteral(
        "(..):(..):(..)\\.(..),\\s*(..):(..):(..)\\.(..)\\s*\\r?\\n(.*)"));
    const qsizetype marker = text.indexOf(QLatin1String("[SUBTITLE]"));
    // 10 is the length of "[SUBTITLE]". Without the marker the search covers the whole text.
    const qsizetype from = marker < 0 ? 0 : marker + 10;
    auto time = [](const QRegularExpressionMatch &match, int firstGroup) {
        // The last part counts hundredths: "00:01:02.50" gives 60 + 2 + 50 / 100 = 62.5 seconds.
        return TextNumbers::decimalValue(match.capturedView(firstGroup)) * 3600
            + TextNumbers::decimalValue(match.capturedView(firstGroup + 1)) * 60
            + TextNumbers::decimalValue(match.capturedView(firstGroup + 2))
            + TextNumbers::decimalValue(match.capturedView(firstGroup + 3)) / 100;
    };
    VXSubtitleList subtitles;
    for (QRegularExpressionMatchIterator matches = cue.globalMatch(text, from); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        QString string = match.captured(9);
        string.replace(QLatin1String("[br]"), QLatin1String("\n"));
        subtitles.append(std::make_shared<VXSubtitle>(string, time(match, 1), time(match, 5)));
    }
    return subtitles;
}

// Divides frame numbers by fps, which must not be 0; subtitlesFromFileAtURL() replaces 0 with 25.
// At 25, "{250}{300}Hi|you" becomes "Hi" and "you" on two lines, from 10 to 12 seconds.
VXSubtitleList VXSubtitle::subtitlesFromMicroDVDString(const QString &text, double fps)
{
    VXSubtitleList subtitles;
    for (const QString &rawLine : TextLines::split(text)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        // Two "{frame}" groups, then the text.
        QStringView rest(line);
        qint64 frames[2] = {0, 0};
        for (qint64 &frame : frames) {
            const qsizetype open = rest.indexOf(u'{');
            const qsizetype close = rest.indexOf(u'}');
            if (open < 0 || close < 0 || close < open) {
                Log::warning(QStringLiteral("Parsing fails, in line %1 (%2, %3)")
                                 .arg(line, QString::number(open), QString::number(close)));
                // The first line without two groups ends the reading, but the subtitles before it
                // are kept. A text in another format thus usually stops at its first line with an
                // empty list.
                return subtitles;
            }
            frame = TextNumbers::integerValue(rest.sliced(open + 1, close - open - 1));
            // Cuts the group off, so the second pass finds the next one and the text remains at
            // the end.
            rest = rest.sliced(close + 1);
        }
        auto subtitle = std::make_shared<VXSubtitle>(rest.toString().replace(u'|', u'\n'), 0, 0);
        // The start comes first, since setEnd() clamps against it. An end frame before the start
        // frame gives a subtitle of zero length.
        subtitle->setStart(double(frames[0]) / fps);
        subtitle->setEnd(double(frames[1]) / fps);
        subtitles.append(subtitle);
    }
    return subtitles;
}

VXSubtitleList VXSubtitle::subtitlesFromSubStationAlphaString(const QString &anyLineEnds)
{
    // Files written with "\r" line ends read like the others.
    const QString text = TextLines::withLineFeeds(anyLineEnds);
    const qsizetype events = text.indexOf(QLatin1String("[Events]"));
    if (events < 0)
        return {};
    static const QRegularExpression formatLine = linePattern(QStringLiteral("Format\\s*:(.*)\\r?\\n"));
    // The search begins behind "[Events]", 8 characters long, because style sections have Format
    // lines of their own.
    const QRegularExpressionMatch format = formatLine.match(text, events + 8);
    if (!format.hasMatch())
        return {};

    qsizetype startField = -1;
    qsizetype endField = -1;
    qsizetype textField = -1;
    // The Format line sets the positions: "Layer, Start, End, Style, Text" gives 1, 2 and 4. Names
    // are compared without surrounding blanks and in lower case.
    const QStringList fields = format.captured(1).split(u',');
    for (qsizetype index = 0; index < fields.size(); ++index) {
        QStringView field(fields[index]);
        while (!field.isEmpty() && (field.front() == u' ' || field.front() == u'\t'))
            field = field.sliced(1);
        while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
            field.chop(1);
        const QString name = field.toString().toLower();
        if (name == QLatin1String("start"))
            startField = index;
        else if (name == QLatin1String("end"))
            endField = index;
        else if (name == QLatin1String("text"))
            textField = index;
    }
    // All three columns are needed. As they have different names, at least three fields exist from
    // here on.
    if (startField < 0 || endField < 0 || textField < 0 || fields.size() > DialogueLines::maximumFieldCount)
        return {};

    // Dialogue lines have the fields their Format line names, in its order.
    VXSubtitleList subtitles;
    const DialogueLines dialogues(text, fields.size());
    qsizetype from = format.capturedEnd(0);
    while (std::optional<QList<QStringView>> dialogue = dialogues.next(from)) {
        // The indexes are valid because each match has as many fields as the Format line.
        // toString() copies the views, so the subtitles do not depend on the local text.
        subtitles.append(std::make_shared<VXSubtitle>((*dialogue)[textField].toString(),
                                                      readTime((*dialogue)[startField]),
                                                      readTime((*dialogue)[endField])));
    }
    return subtitles;
}

// Gives untimed lines equal shares of the length: 200 lines over 600 seconds get 3 seconds each,
// the first from 0 to 3, the second from 3 to 6. A length of 0 or less means 4 seconds a line.
VXSubtitleList VXSubtitle::subtitlesFromText(const QString &text, double length)
{
    const QStringList lines = TextLines::split(text);
    const double lineDuration = length > 0 ? length / double(lines.size()) : 4.0;
    VXSubtitleList subtitles;
    for (qsizetype index = 0; index < lines.size(); ++index)
        subtitles.append(std::make_shared<VXSubtitle>(lines[index], index * lineDuration, (index + 1) * lineDuration));
    return subtitles;
}
