/*
 * Checks raw XML against limits on attributes and entity expansion, giving a reason to refuse it
 * or none. check() brings the data to an ASCII-compatible form, and Scan walks it once, handing
 * each construct to a method that returns the position after it. Entities declared in the DOCTYPE
 * are stored there and weighed later, where the text or an attribute value refers to them. A
 * problem put in m_problem ends the scan and becomes its result.
 */
#include "platform/foundation/XmlInputLimits.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace platform::foundation {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Defined by what ends a name, not by what XML allows in one, so the bytes of multi-byte UTF-8
// characters pass and such names stay whole.
bool isNameCharacter(char c)
{
    return c != '&' && c != ';' && c != '%' && c != '<' && c != '>' && c != '"' && c != '\'' && c != '='
           && c != '/' && !isSpace(c);
}

// Whether an entity's text holds markup, written out or as a character reference ("&#60;"
// becomes "<" when the entity is declared, "&#38;" an ampersand that starts a reference).
bool holdsMarkup(QByteArrayView text)
{
    if (text.contains('<'))
        return true;
    for (qsizetype i = text.indexOf("&#"); i >= 0; i = text.indexOf("&#", i + 2)) {
        const qsizetype end = text.indexOf(';', i);
        if (end < 0)
            return false;
        const QByteArrayView digits = text.sliced(i + 2, end - i - 2);
        bool ok = false;
        // "&#x3C;" leaves "x3C", read in base 16 as 60, the "<"; "&#38;" is read in base 10 as 38,
        // the "&".
        const uint code = digits.startsWith('x') ? digits.sliced(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        if (ok && (code == '<' || code == '&'))
            return true;
    }
    return false;
}

// One pass over the document. Positions past the end or unterminated constructs stop the
// scan quietly: the stream reader reports them as the errors they are.
class Scan {
public:
    // Keeps only a view: the bytes must outlive the scan.
    explicit Scan(QByteArrayView data) : m_data(data) {}

    std::optional<QString> run()
    {
        qsizetype i = 0;
        const qsizetype size = m_data.size();
        while (i < size && !m_problem) {
            const char c = m_data[i];
            if (c == '&') {
                i = reference(i, true);
            } else if (c != '<') {
                ++i;
            } else if (startsWith(i, "<!--")) {
                // The longer openings are tested before the bare "<!", which would end a comment
                // or CDATA section at its first ">".
                i = after(i + 4, "-->");
            } else if (startsWith(i, "<![CDATA[")) {
                i = after(i + 9, "]]>");
            } else if (startsWith(i, "<?")) {
                i = after(i + 2, "?>");
            } else if (startsWith(i, "<!DOCTYPE")) {
                i = doctype(i + 9);
            } else if (startsWith(i, "<!") || startsWith(i, "</")) {
                i = after(i + 2, ">");
            } else {
                i = startTag(i + 1);
            }
        }
        return m_problem;
    }

private:
    bool startsWith(qsizetype i, const char *text) const { return m_data.sliced(i).startsWith(QByteArrayView(text)); }

    qsizetype after(qsizetype i, const char *end) const
    {
        const qsizetype found = QByteArrayView(m_data).indexOf(QByteArrayView(end), i);
        return found < 0 ? m_data.size() : found + qsizetype(qstrlen(end));
    }

    // Past the quoted text starting at i (on the quote).
    qsizetype quoted(qsizetype i, bool countReferences)
    {
        const char quote = m_data[i];
        ++i;
        while (i < m_data.size() && m_data[i] != quote && !m_problem)
            i = countReferences && m_data[i] == '&' ? reference(i, true) : i + 1;
        // For an unterminated quote this is one past the end of the data, so callers must compare
        // it with the size before reading there.
        return i + 1;
    }

    // A start tag from its name: attributes are counted by their '=' outside quotes.
    qsizetype startTag(qsizetype i)
    {
        qint64 attributes = 0;
        while (i < m_data.size() && m_data[i] != '>' && !m_problem) {
            const char c = m_data[i];
            // A ">" or "=" inside a value must neither end the tag nor count as an attribute, so
            // values are passed whole, with their references counted.
            if (c == '"' || c == '\'') {
                i = quoted(i, true);
            } else {
                if (c == '=')
                    countAttribute(++attributes);
                ++i;
            }
        }
        return i + 1;
    }

    // The attribute-th of an element: it forms a pair with each before it.
    void countAttribute(qint64 attribute)
    {
        m_attributes += 1;
        // The sum for n attributes is n * (n - 1) / 2: four give 0 + 1 + 2 + 3 = 6. It adds up
        // over the document, which catches many elements that each stay below the limit for one.
        m_attributePairs += attribute - 1;
        if (attribute > XmlInputLimits::maximumAttributes)
            m_problem = QStringLiteral("an element with more than %1 attributes").arg(XmlInputLimits::maximumAttributes);
        else if (m_attributes > XmlInputLimits::maximumAttributesInAll)
            m_problem = QStringLiteral("more than %1 attributes in all").arg(XmlInputLimits::maximumAttributesInAll);
        else if (m_attributePairs > XmlInputLimits::maximumAttributePairs)
            m_problem = QStringLiteral("too many elements with hundreds of attributes");
    }

    QByteArray name(qsizetype &i) const
    {
        const qsizetype start = i;
        while (i < m_data.size() && isNameCharacter(m_data[i]))
            ++i;
        return m_data.sliced(start, i - start).toByteArray();
    }

    // A reference "&name;" at i; a declared entity's expansion counts towards the total.
    qsizetype reference(qsizetype i, bool counted)
    {
        ++i;
        if (i < m_data.size() && m_data[i] == '#')
            return i + 1;  // a character reference stands for one character
        const QByteArray entity = name(i);
        if (i >= m_data.size() || m_data[i] != ';')
            return i;
        if (counted) {
            m_expansion = std::min(m_expansion + expansion(entity), std::numeric_limits<qint64>::max() / 2);
            if (m_expansion > XmlInputLimits::maximumEntityExpansion) {
                m_problem = QStringLiteral("entity references expand to more than %1 characters")
                                .arg(XmlInputLimits::maximumEntityExpansion);
            }
        }
        return i + 1;
    }

    // "<!DOCTYPE" with its internal subset, if any.
    qsizetype doctype(qsizetype i)
    {
        // Quoted identifiers are passed whole, as a "[" or ">" within them does not open the
        // subset or end the declaration.
        while (i < m_data.size() && m_data[i] != '[' && m_data[i] != '>')
            i = m_data[i] == '"' || m_data[i] == '\'' ? quoted(i, false) : i + 1;
        if (i >= m_data.size() || m_data[i] == '>')
            return i + 1;
        ++i;
        while (i < m_data.size() && m_data[i] != ']' && !m_problem) {
            // Comments are skipped whole, so that a "]" or "<!ENTITY" within one is not taken for
            // the real thing.
            if (startsWith(i, "<!--"))
                i = after(i + 4, "-->");
            else if (startsWith(i, "<?"))
                i = after(i + 2, "?>");
            else if (startsWith(i, "<!ENTITY"))
                i = entityDeclaration(i + 8);
            else if (m_data[i] == '%')
                i = refuse(QStringLiteral("parameter entities are not read"));
            else if (m_data[i] == '<')
                i = declarationEnd(i + 1);
            else
                ++i;
        }
        // Stops on the "]"; run() then passes over it and the closing ">" as plain characters.
        return i;
    }

    qsizetype declarationEnd(qsizetype i)
    {
        while (i < m_data.size() && m_data[i] != '>')
            i = m_data[i] == '"' || m_data[i] == '\'' ? quoted(i, false) : i + 1;
        return i + 1;
    }

    // The position returned is the end of the data, so callers stop even where they test only the
    // position.
    qsizetype refuse(const QString &reason)
    {
        m_problem = reason;
        return m_data.size();
    }

    // Records internal entities only: an external one has SYSTEM or PUBLIC after its name in place
    // of a quote and goes straight to declarationEnd.
    qsizetype entityDeclaration(qsizetype i)
    {
        while (i < m_data.size() && isSpace(m_data[i]))
            ++i;
        if (i < m_data.size() && m_data[i] == '%')
            return refuse(QStringLiteral("parameter entities are not read"));
        const QByteArray entity = name(i);
        while (i < m_data.size() && isSpace(m_data[i]))
            ++i;
        if (i < m_data.size() && (m_data[i] == '"' || m_data[i] == '\'')) {
            // References in the text are not counted here, as a declaration expands nothing;
            // expansion() weighs them when the entity is used.
            const qsizetype end = quoted(i, false);
            // end is one past the closing quote: for "abc" with its first quote at i = 10 it is
            // 15, so the text starts at 11 and is 15 - 10 - 2 = 3 long.
            const QByteArrayView text = m_data.sliced(i + 1, std::max<qsizetype>(0, end - i - 2));
            if (holdsMarkup(text))
                return refuse(QStringLiteral("entity \"%1\" holds markup, which is not expanded")
                                  .arg(QString::fromUtf8(entity)));
            // The first declaration of a name counts, as in the reader.
            if (!m_declared.contains(entity))
                m_declared.insert(entity, text.toByteArray());
        }
        return declarationEnd(i);
    }

    // Characters a reference to the entity adds, with the references in its own text; memoised,
    // so that nested definitions cost their number, not their expansion.
    qint64 expansion(const QByteArray &entity)
    {
        static const QByteArray predefined[] = {"lt", "gt", "amp", "apos", "quot"};
        if (std::find(std::begin(predefined), std::end(predefined), entity) != std::end(predefined))
            return 1;
        if (const auto known = m_expanded.constFind(entity); known != m_expanded.constEnd())
            return *known;
        const auto declared = m_declared.constFind(entity);
        if (declared == m_declared.constEnd())
            return 0;  // external or undeclared: the reader expands nothing
        // An entity is open while its own text is being summed, so meeting it again means a cycle.
        // Its total enters m_expanded only afterwards, so the lookup above cannot hide one.
        if (m_open.contains(entity)) {
            m_problem = QStringLiteral("entity \"%1\" refers to itself").arg(QString::fromUtf8(entity));
            return 0;
        }
        if (m_open.size() >= XmlInputLimits::maximumEntityNesting) {
            m_problem = QStringLiteral("entities nested deeper than %1 levels").arg(XmlInputLimits::maximumEntityNesting);
            return 0;
        }
        m_open.insert(entity, true);
        // This reference stays valid through the recursion, which changes m_open and m_expanded
        // but not m_declared.
        const QByteArray &text = *declared;
        // With a declared as "ha" and b as "&a;&a;&a;", b totals 2 + 2 + 2 = 6, and the text of a
        // is walked just once.
        qint64 total = 0;
        for (qsizetype i = 0; i < text.size() && !m_problem;) {
            if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '#')) {
                ++total;
                // A character reference counts as one and is skipped up to its ";". Without one
                // indexOf gives -1, and the maximum still moves on by one.
                i = text[i] == '&' ? std::max(i + 1, text.indexOf(';', i) + 1) : i + 1;
                continue;
            }
            const qsizetype end = text.indexOf(';', i);
            if (end < 0)
                break;
            total = std::min(total + expansion(text.mid(i + 1, end - i - 1)), std::numeric_limits<qint64>::max() / 2);
            i = end + 1;
        }
        m_open.remove(entity);
        m_expanded.insert(entity, total);
        return total;
    }

    QByteArrayView m_data;
    QHash<QByteArray, QByteArray> m_declared;
    QHash<QByteArray, qint64> m_expanded;
    QHash<QByteArray, bool> m_open;
    qint64 m_expansion = 0;
    qint64 m_attributes = 0;
    qint64 m_attributePairs = 0;
    std::optional<QString> m_problem;
};

}  // namespace

std::optional<QString> XmlInputLimits::check(const QByteArray &data)
{
    // The pass reads bytes of an ASCII-compatible encoding; UTF-16 and UTF-32 are turned into
    // UTF-8 for it first.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(data, u'<');
    // UTF-8, and data whose encoding is not recognised from its first bytes, is scanned as it
    // stands.
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding);
        const QString text = decoder.decode(data);
        // The temporary UTF-8 bytes live until the end of this statement, which covers run(); the
        // result owns its text.
        return Scan(text.toUtf8()).run();
    }
    return Scan(data).run();
}

}  // namespace platform::foundation
