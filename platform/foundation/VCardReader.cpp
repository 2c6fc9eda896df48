/*
 * Turns the bytes of a contact card file into contacts. read() cuts the data into logical lines,
 * parses each into a property and feeds one builder per card, opened by BEGIN and closed by END.
 * The builder decodes a property's text as it arrives and stores the details it knows; labels
 * attached through a group wait until finish(), when the whole card has been seen. Lines stay
 * bytes until a single value is decoded, because encoding and charset are given per property.
 */
#include "platform/foundation/VCardReader.h"

#include "platform/foundation/HexDigit.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

namespace platform::foundation::VCardReader {

namespace {

// One logical line taken apart. The case folding noted on the fields lets later code compare them
// with plain literals; rawValue is still undecoded bytes.
struct Property {
    QByteArray group;
    QByteArray name;                  // upper case
    QList<QByteArray> typeNames;      // lower case, from TYPE= and bare 2.1 parameters
    QByteArray encoding;              // upper case
    QByteArray charset;
    QByteArray rawValue;
};

bool isQuotedPrintable(const QByteArray &line)
{
    // Only the part before the first colon is looked at, so a value that mentions the encoding
    // does not count.
    const int colon = line.indexOf(':');
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Physical lines joined into logical ones: a line starting with a blank continues the one
// before (the blank dropped), a quoted-printable value ending in "=" continues on the next.
QList<QByteArray> logicalLines(const QByteArray &data)
{
    QList<QByteArray> lines;
    bool continuesQuotedPrintable = false;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Tested before the folding rule, so a continuation that begins with a blank keeps it:
        // there the blank is part of the value.
        if (continuesQuotedPrintable) {
            lines.last().chop(1);
            lines.last() += line;
        } else if (!lines.isEmpty() && !line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) {
            lines.last() += line.mid(1);
        } else {
            lines.append(line);
        }
        // Judged on the joined line, whose head still names the encoding, so a value may run over
        // three or more physical lines.
        continuesQuotedPrintable = lines.last().endsWith('=') && isQuotedPrintable(lines.last());
    }
    return lines;
}

QByteArray unquoted(QByteArray text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.mid(1, text.size() - 2);
    return text;
}

// Splits at a separator outside double quotes.
QList<QByteArray> splitOutsideQuotes(const QByteArray &text, char separator)
{
    // Starts with one empty part, so the result is never empty and head.first() in parseProperty
    // is valid even for empty text. The quotes themselves stay in the parts.
    QList<QByteArray> parts{QByteArray()};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted)
            parts.append(QByteArray());
        else
            parts.last() += c;
    }
    return parts;
}

// Gives none when no colon stands outside quotes, when nothing precedes it or when the name is
// empty; read() then refuses the whole input. "item1.TEL;TYPE=home:123" becomes group "item1",
// name "TEL", type "home" and raw value "123".
std::optional<Property> parseProperty(const QByteArray &line)
{
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    Property property;
    QByteArray name = head.first().trimmed();
    if (const int dot = name.lastIndexOf('.'); dot >= 0) {
        property.group = name.left(dot);
        name = name.mid(dot + 1);
    }
    if (name.isEmpty())
        return std::nullopt;
    property.name = name.toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray parameter = head[i].trimmed();
        const int equals = parameter.indexOf('=');
        const QByteArray key = (equals < 0 ? parameter : parameter.left(equals)).toUpper();
        const QByteArray value = equals < 0 ? QByteArray() : unquoted(parameter.mid(equals + 1));
        if (equals < 0) {  // 2.1 gives types and encodings bare
            if (key == "QUOTED-PRINTABLE" || key == "BASE64")
                property.encoding = key;
            else
                property.typeNames.append(key.toLower());
        } else if (key == "TYPE") {
            // Quotes round the whole value are already off, so TYPE="home,work" splits into two
            // types just as TYPE=home,work does.
            for (const QByteArray &type : splitOutsideQuotes(value, ','))
                property.typeNames.append(unquoted(type.trimmed()).toLower());
        } else if (key == "ENCODING") {
            property.encoding = value.toUpper();
        } else if (key == "CHARSET") {
            property.charset = value;
        }
    }
    property.rawValue = line.mid(colon + 1);
    return property;
}

// Works on bytes, as one character may take several escapes: "=C3=A9" gives the bytes 0xC3 (12 *
// 16 + 3) and 0xA9, which are a single character in UTF-8.
QByteArray decodeQuotedPrintable(const QByteArray &text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() ? hexDigitValue(uchar(text[i + 1])) : -1;
        const int low = i + 2 < text.size() ? hexDigitValue(uchar(text[i + 2])) : -1;
        if (text[i] == '=' && high >= 0 && low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
        } else if (text[i] != '=' || i + 1 < text.size()) {
            bytes += text[i];  // a stray "=" stays; a trailing soft break goes
        }
    }
    return bytes;
}

// Undoes the transfer encoding first and the charset second, since the escapes stand for bytes of
// that charset. Without a charset the bytes are read as UTF-8.
QString decodeText(const Property &property)
{
    const QByteArray bytes = property.encoding == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(property.rawValue)
                                                                      : property.rawValue;
    if (!property.charset.isEmpty()) {
        QStringDecoder decoder(property.charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        return QString::fromLatin1(bytes);  // an unknown legacy charset: keep every byte visible
    }
    return QString::fromUtf8(bytes);
}

// The components of a structured value, split at unescaped ";" and unescaped.
QStringList components(const QString &text)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped character is taken together with its backslash, so "\;" never reaches the
        // separator test: "a\;b;c" gives "a;b" and "c". A lone backslash at the very end stays.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            parts.last() += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar('\n') : next;
        } else if (c == QLatin1Char(';')) {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

QString component(const QStringList &parts, int index)
{
    return index < parts.size() ? parts[index].trimmed() : QString();
}

// "_$!<HomeFAX>!$_" and friends, as desktop address books write their standard labels.
QString labelFromItem(const QString &text)
{
    static const QHash<QString, QString> standard{
        {"home", "Home"}, {"work", "Work"}, {"other", "Other"}, {"mobile", "Mobile"}, {"main", "Main"},
        {"homefax", "Home Fax"}, {"workfax", "Work Fax"}, {"otherfax", "Other Fax"}, {"pager", "Pager"},
        {"school", "School"}};
    if (text.startsWith(QLatin1String("_$!<")) && text.endsWith(QLatin1String(">!$_"))) {
        // Four characters go at each end: "_$!<HomeFAX>!$_" has 15, so 7 remain, "HomeFAX", found
        // in lower case as "Home Fax". A name not in the table is used as written, without its
        // wrapping.
        const QString inner = text.mid(4, text.size() - 8);
        return standard.value(inner.toLower(), inner);
    }
    return text;
}

// The order of the tests decides when several types are given: fax and cell come before the place,
// so "work" with "cell" gives "Mobile" and "home" with "fax" gives "Home Fax". No known type gives
// an empty label.
QString labelFromTypes(const QList<QByteArray> &types)
{
    const auto has = [&types](const char *type) { return types.contains(QByteArray(type)); };
    if (has("fax"))
        return has("work") ? QStringLiteral("Work Fax") : has("home") ? QStringLiteral("Home Fax") : QStringLiteral("Other Fax");
    if (has("cell"))
        return QStringLiteral("Mobile");
    if (has("pager"))
        return QStringLiteral("Pager");
    if (has("main"))
        return QStringLiteral("Main");
    if (has("home"))
        return QStringLiteral("Home");
    if (has("work"))
        return QStringLiteral("Work");
    if (has("other"))
        return QStringLiteral("Other");
    return QString();
}

class CardBuilder {
public:
    void add(const Property &property)
    {
        // 2.1 writes BASE64 and 3.0 writes b; parseProperty has put both in upper case.
        if (property.encoding == "BASE64" || property.encoding == "B")
            return;  // pictures and sounds: nothing shown here
        const QString text = decodeText(property);
        const QString label = labelFor(property);
        if (property.name == "N") {
            // The order of N is family, given, additional, prefix and suffix; index 2 is not kept.
            const QStringList parts = components(text);
            m_contact.familyName = component(parts, 0);
            m_contact.givenName = component(parts, 1);
            m_contact.namePrefix = component(parts, 3);
            m_contact.nameSuffix = component(parts, 4);
        } else if (property.name == "ORG") {
            m_contact.organizationName = component(components(text), 0);
        } else if (property.name == "ADR") {
            // The first two components, post office box and extended address, are left out; the
            // five kept run from street to country.
            const QStringList parts = components(text);
            m_contact.postalAddresses.append({label, {component(parts, 2), component(parts, 3), component(parts, 4),
                                                      component(parts, 5), component(parts, 6)}});
            // The index is kept rather than a pointer, since a later append may move the list's
            // elements.
            m_itemsByGroup.insert(property.group, {Detail::Address, m_contact.postalAddresses.size() - 1});
        } else if (property.name == "EMAIL") {
            m_contact.emailAddresses.append({label, text.trimmed()});
            m_itemsByGroup.insert(property.group, {Detail::Email, m_contact.emailAddresses.size() - 1});
        } else if (property.name == "TEL") {
            QString number = text.trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))  // 4.0 may give a URI
                number = number.mid(4);
            m_contact.phoneNumbers.append({label, number});
            m_itemsByGroup.insert(property.group, {Detail::Phone, m_contact.phoneNumbers.size() - 1});
        } else if (property.name == "X-ABLABEL") {
            m_labelsByGroup.insert(property.group, labelFromItem(text.trimmed()));
        }
    }

    // The labels of grouped items may come before or after the detail they name.
    Contact finish()
    {
        for (auto it = m_itemsByGroup.constBegin(); it != m_itemsByGroup.constEnd(); ++it) {
            const QString label = m_labelsByGroup.value(it.key());
            // Details without a group all share the empty key, so a label found there cannot be
            // tied to one of them.
            if (it.key().isEmpty() || label.isEmpty())
                continue;
            switch (it.value().first) {
            case Detail::Address: m_contact.postalAddresses[it.value().second].label = label; break;
            case Detail::Email: m_contact.emailAddresses[it.value().second].label = label; break;
            case Detail::Phone: m_contact.phoneNumbers[it.value().second].label = label; break;
            }
        }
        return m_contact;
    }

private:
    enum class Detail { Address, Email, Phone };

    static QString labelFor(const Property &property) { return labelFromTypes(property.typeNames); }

    Contact m_contact;
    // A multi-hash, as one group may hold several details; each of them gets the group's label.
    QMultiHash<QByteArray, std::pair<Detail, qsizetype>> m_itemsByGroup;
    QHash<QByteArray, QString> m_labelsByGroup;
};

}  // namespace

std::optional<QList<Contact>> read(const QByteArray &data)
{
    if (data.size() > maximumSize)
        return std::nullopt;
    QList<Contact> contacts;
    // Holds a value exactly while a card is open, so it doubles as the state the BEGIN and END
    // checks rely on.
    std::optional<CardBuilder> card;
    for (const QByteArray &line : logicalLines(data)) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<Property> property = parseProperty(line);
        if (!property)
            return std::nullopt;
        const QByteArray value = property->rawValue.trimmed().toUpper();
        if (property->name == "BEGIN" && value == "VCARD") {
            if (card)
                return std::nullopt;
            card.emplace();
        } else if (property->name == "END" && value == "VCARD") {
            if (!card)
                return std::nullopt;
            contacts.append(card->finish());
            card.reset();
        } else if (!card) {
            return std::nullopt;
        } else {
            card->add(*property);
        }
    }
    // The data ended inside a card; the cards completed before it are dropped too.
    if (card)
        return std::nullopt;
    return contacts;
}

}  // namespace platform::foundation::VCardReader
