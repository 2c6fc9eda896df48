/*
 * Turns the bytes of a strings table into a hash of keys and values, or into one error text. The
 * bytes are first decoded to UTF-16 text, then a parser walks that text once with a single cursor,
 * and the finished hash moves into the table. Reading from a file adds a size limit in front and
 * the path to the error. The first failure stops the work, and entries gathered up to then are
 * dropped.
 */
#include "platform/foundation/StringsTable.h"

#include "platform/foundation/HexDigit.h"
#include "platform/foundation/RegularFile.h"

#include <QFile>
#include <QStringDecoder>

namespace platform::foundation {

namespace {

// Tables are a few hundred lines; this keeps a wrong path from being read whole.
constexpr qint64 maximumStringsFileSize = 16 * 1024 * 1024;

// The byte-order mark picks the encoding and is skipped, so it never becomes part of the first
// key. Without a mark the data is taken as UTF-8.
std::optional<QString> decodeText(const QByteArray &data, QString *error)
{
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    qsizetype skip = 0;
    if (data.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        skip = 2;
    } else if (data.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        skip = 2;
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    }
    const bool utf16 = encoding != QStringDecoder::Utf8;
    // A UTF-16 unit takes two bytes: a mark followed by three bytes cannot be whole text and is
    // refused before decoding.
    if (utf16 && (data.size() - skip) % 2 != 0) {
        if (error)
            *error = QStringLiteral("text is not valid UTF-16");
        return std::nullopt;
    }
    // Stateless, because all the data comes in one call: a sequence cut off at the end counts as
    // an error instead of being kept for a next call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data).sliced(skip));
    if (decoder.hasError()) {
        if (error)
            *error = utf16 ? QStringLiteral("text is not valid UTF-16") : QStringLiteral("text is not valid UTF-8");
        return std::nullopt;
    }
    return text;
}

// ASCII only, so a word with other letters must be quoted. The slash counts too: Title//x is read
// as one word, and a comment after an unquoted word needs a space before it.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$'
        || u == '+' || u == '/' || u == ':' || u == '.' || u == '-';
}

// Good for one parse: the cursor only moves forward and a recorded failure stays.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    std::optional<QHash<QString, QString>> parse(QString *error)
    {
        QHash<QString, QString> entries;
        // An unterminated comment ends this loop just as the end of the text does; the check of
        // m_failure below tells the two apart.
        while (skipSpaceAndComments() && m_position < m_text.size()) {
            const std::optional<QString> key = readToken(QStringLiteral("key"));
            if (!key || !skipSpaceAndComments())
                return fail(error);
            if (peek() == u';') {
                ++m_position;
                entries.insert(*key, *key);
                continue;
            }
            if (peek() != u'=')
                return fail(error, QStringLiteral("expected '=' after key \"%1\"").arg(*key));
            ++m_position;
            if (!skipSpaceAndComments())
                return fail(error);
            const std::optional<QString> value = readToken(QStringLiteral("value"));
            if (!value || !skipSpaceAndComments())
                return fail(error);
            if (peek() != u';')
                return fail(error, QStringLiteral("expected ';' after the value of \"%1\"").arg(*key));
            ++m_position;
            entries.insert(*key, *value);
        }
        if (m_failure)
            return fail(error);
        return entries;
    }

private:
    // The null character past the end matches no punctuation, so a table that stops before its ';'
    // gets the ordinary "expected" error without a bounds check in parse().
    QChar peek() const { return m_position < m_text.size() ? m_text.at(m_position) : QChar(); }

    int lineAt(qsizetype position) const
    {
        return 1 + int(QStringView(m_text).left(position).count(QLatin1Char('\n')));
    }

    void setFailure(const QString &reason, qsizetype position)
    {
        // The first reason wins, as it is the closest to the cause.
        if (!m_failure)
            m_failure = QStringLiteral("line %1: %2").arg(lineAt(position)).arg(reason);
    }

    // Without a reason it reports what a helper has already recorded. Returns nullopt so that
    // parse() can hand it straight back.
    std::nullopt_t fail(QString *error, const QString &reason = QString())
    {
        if (!reason.isEmpty())
            setFailure(reason, m_position);
        if (error)
            *error = m_failure.value_or(QStringLiteral("syntax error"));
        return std::nullopt;
    }

    // False on an unterminated comment.
    bool skipSpaceAndComments()
    {
        while (m_position < m_text.size()) {
            const QChar c = m_text.at(m_position);
            if (c.isSpace()) {
                ++m_position;
            } else if (QStringView(m_text).mid(m_position).startsWith(u"/*")) {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_position + 2);
                if (end < 0) {
                    setFailure(QStringLiteral("unterminated comment"), m_position);
                    return false;
                }
                m_position = end + 2;
            } else if (QStringView(m_text).mid(m_position).startsWith(u"//")) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_position);
                // A line comment may end the text without a newline.
                m_position = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }

    std::optional<QString> readToken(const QString &what)
    {
        if (peek() == u'"')
            return readQuoted();
        const qsizetype start = m_position;
        while (m_position < m_text.size() && isWordCharacter(m_text.at(m_position)))
            ++m_position;
        // An unquoted token needs at least one character; only a quoted one may be empty.
        if (m_position == start) {
            setFailure(m_position < m_text.size() ? QStringLiteral("unexpected '%1' where a %2 belongs").arg(peek()).arg(what)
                                                  : QStringLiteral("missing %1 at the end").arg(what),
                       m_position);
            return std::nullopt;
        }
        return m_text.mid(start, m_position - start);
    }

    std::optional<QString> readQuoted()
    {
        // Remembers the opening quote: a string that never closes is reported on the line where it
        // starts, not at the end of the text. Newlines inside the quotes are kept.
        const qsizetype start = m_position++;
        QString result;
        while (m_position < m_text.size()) {
            const QChar c = m_text.at(m_position++);
            if (c == u'"')
                return result;
            if (c != u'\\') {
                result.append(c);
                continue;
            }
            // readEscape() takes a character without checking, so a backslash that ends the text
            // must stop here and counts as an unterminated string.
            if (m_position >= m_text.size())
                break;
            result.append(readEscape());
        }
        setFailure(QStringLiteral("unterminated string"), start);
        return std::nullopt;
    }

    // After a backslash.
    QString readEscape()
    {
        const QChar c = m_text.at(m_position++);
        switch (c.unicode()) {
        case u'n': return QStringLiteral("\n");
        case u't': return QStringLiteral("\t");
        case u'r': return QStringLiteral("\r");
        case u'a': return QStringLiteral("\a");
        case u'b': return QStringLiteral("\b");
        case u'f': return QStringLiteral("\f");
        case u'v': return QStringLiteral("\v");
        case u'U':
        case u'u': {
            char16_t code = 0;
            int digits = 0;
            while (digits < 4 && m_position < m_text.size() && hexDigitValue(m_text.at(m_position).unicode()) >= 0) {
                code = char16_t(code * 16 + hexDigitValue(m_text.at(m_position++).unicode()));
                ++digits;
            }
            // With no digit at all the letter stands for itself.
            return digits ? QString(QChar(code)) : QString(c);
        }
        default:
            break;
        }
        // Up to three octal digits: \101 goes 1, 8, 65 and gives "A". The largest, \777, is 511
        // and fits one unit.
        if (c >= u'0' && c <= u'7') {
            int code = c.unicode() - u'0';
            for (int digits = 1; digits < 3 && m_position < m_text.size(); ++digits) {
                const QChar next = m_text.at(m_position);
                if (next < u'0' || next > u'7')
                    break;
                code = code * 8 + (next.unicode() - u'0');
                ++m_position;
            }
            return QString(QChar(char16_t(code)));
        }
        return QString(c);  // \" \\ \' and any other character stand for themselves
    }

    // A reference, not a copy: the text must outlive the parser, as the local in fromData() does.
    const QString &m_text;
    qsizetype m_position = 0;
    std::optional<QString> m_failure;
};

}  // namespace

std::optional<StringsTable> StringsTable::fromData(const QByteArray &data, QString *error)
{
    const std::optional<QString> text = decodeText(data, error);
    if (!text)
        return std::nullopt;
    std::optional<QHash<QString, QString>> entries = Parser(*text).parse(error);
    if (!entries)
        return std::nullopt;
    StringsTable table;
    table.m_entries = std::move(*entries);
    return table;
}

std::optional<StringsTable> StringsTable::fromFile(const QString &path, QString *error)
{
    QString reason;
    // Anything but a regular file, or one over the limit, fails here with the reason.
    const std::optional<QByteArray> data = RegularFile::read(path, maximumStringsFileSize, &reason);
    if (!data) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, reason);
        return std::nullopt;
    }
    std::optional<StringsTable> table = fromData(*data, &reason);
    if (!table && error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return table;
}

// Tells a missing key (nullopt) from a key whose value is an empty string.
std::optional<QString> StringsTable::value(const QString &key) const
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return *found;
}

}  // namespace platform::foundation
