// The XML form of property lists, read and written with Qt's stream reader and writer. The
// reader is strict so that a damaged file is reported rather than half understood: every
// number, date and data block must parse completely, every key needs a value, and the
// document must be complete.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFormats.h"
#include "platform/foundation/XmlInputLimits.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace platform::foundation::propertylistformats {

namespace {

class XmlReader {
public:
    explicit XmlReader(const QByteArray &data) : m_reader(data) {}

    std::optional<QVariant> readDocument(QString *error)
    {
        std::optional<QVariant> value;
        if (!m_reader.readNextStartElement()) {
            fail(QStringLiteral("no property list element"));
        } else if (m_reader.name() == QLatin1String("plist")) {
            if (!m_reader.readNextStartElement())
                fail(QStringLiteral("empty property list"));
            else
                value = readValue(1);
            if (value && m_reader.readNextStartElement())
                fail(QStringLiteral("more than one value in the property list"));
        } else {
            value = readValue(1);
        }
        // Whatever follows must be complete, well-formed XML without further elements.
        while (!m_failure && !m_reader.atEnd()) {
            if (m_reader.readNext() == QXmlStreamReader::StartElement)
                fail(QStringLiteral("unexpected element <%1>").arg(m_reader.name()));
        }
        if (!m_failure && m_reader.hasError())
            fail(m_reader.errorString());
        if (m_failure) {
            setError(error, QStringLiteral("line %1: %2").arg(m_reader.lineNumber()).arg(*m_failure));
            return std::nullopt;
        }
        return value;
    }

private:
    void fail(const QString &reason)
    {
        if (!m_failure)
            m_failure = reason;
    }

    bool failed() const { return m_failure.has_value() || m_reader.hasError(); }

    // The reader is on the start of a value element; leaves it on that element's end.
    std::optional<QVariant> readValue(int depth)
    {
        if (failed())
            return std::nullopt;
        const QStringView name = m_reader.name();
        if (name == QLatin1String("dict"))
            return readDictionary(depth);
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool value = name == QLatin1String("true");
            if (!readText())  // must be empty
                return std::nullopt;
            if (!m_lastText.trimmed().isEmpty()) {
                fail(QStringLiteral("text inside <%1/>").arg(value ? "true" : "false"));
                return std::nullopt;
            }
            return QVariant(value);
        }
        const QString elementName = name.toString();
        if (!readText())
            return std::nullopt;
        const QString text = m_lastText;
        if (elementName == QLatin1String("string"))
            return QVariant(text);
        if (elementName == QLatin1String("integer"))
            return parseInteger(text.trimmed());
        if (elementName == QLatin1String("real"))
            return parseReal(text.trimmed());
        if (elementName == QLatin1String("date"))
            return parseDate(text.trimmed());
        if (elementName == QLatin1String("data"))
            return parseData(text);
        fail(QStringLiteral("unknown element <%1>").arg(elementName));
        return std::nullopt;
    }

    bool readText()
    {
        m_lastText = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_reader.hasError()) {
            fail(m_reader.errorString());
            return false;
        }
        return true;
    }

    bool enter(int depth)
    {
        if (depth > PropertyList::maxDepth()) {
            fail(QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::maxDepth()));
            return false;
        }
        return true;
    }

    std::optional<QVariant> readArray(int depth)
    {
        if (!enter(depth))
            return std::nullopt;
        QVariantList list;
        while (m_reader.readNextStartElement()) {
            std::optional<QVariant> item = readValue(depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        if (failed())
            return std::nullopt;
        return QVariant(list);
    }

    std::optional<QVariant> readDictionary(int depth)
    {
        if (!enter(depth))
            return std::nullopt;
        QVariantMap map;
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() != QLatin1String("key")) {
                fail(QStringLiteral("expected <key> in <dict>, found <%1>").arg(m_reader.name()));
                return std::nullopt;
            }
            if (!readText())
                return std::nullopt;
            const QString key = m_lastText;
            if (!m_reader.readNextStartElement()) {
                fail(QStringLiteral("key \"%1\" has no value").arg(key));
                return std::nullopt;
            }
            std::optional<QVariant> item = readValue(depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(key, *item);
        }
        if (failed())
            return std::nullopt;
        return QVariant(map);
    }

    // Decimal, or hexadecimal after "0x" as other writers put it ("0x1F", "-0x1F").
    std::optional<QVariant> parseInteger(const QString &text)
    {
        QStringView digits(text);
        const bool negative = digits.startsWith(u'-');
        if (negative || digits.startsWith(u'+'))
            digits = digits.sliced(1);
        const bool hexadecimal = digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        if (hexadecimal)
            digits = digits.sliced(2);
        // Qt's conversion takes its own sign and prefix, which would pass "0x-1" or "0x0x1".
        const bool bare = !digits.isEmpty() && digits.front() != u'-' && digits.front() != u'+'
            && !digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        const int base = hexadecimal ? 16 : 10;
        bool ok = false;
        const quint64 magnitude = bare ? digits.toULongLong(&ok, base) : 0;
        if (ok && !negative && magnitude <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(magnitude));
        if (ok && !negative)
            return QVariant::fromValue(magnitude);
        if (ok && magnitude <= quint64(std::numeric_limits<qint64>::max()) + 1)
            return QVariant(qint64(0 - magnitude));
        fail(QStringLiteral("\"%1\" is not an integer").arg(text));
        return std::nullopt;
    }

    std::optional<QVariant> parseReal(const QString &text)
    {
        const QString lower = text.toLower();
        if (lower == QLatin1String("nan"))
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (lower == QLatin1String("inf") || lower == QLatin1String("+inf") || lower == QLatin1String("infinity")
            || lower == QLatin1String("+infinity"))
            return QVariant(std::numeric_limits<double>::infinity());
        if (lower == QLatin1String("-inf") || lower == QLatin1String("-infinity"))
            return QVariant(-std::numeric_limits<double>::infinity());
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok && std::isfinite(value))
            return QVariant(value);
        fail(QStringLiteral("\"%1\" is not a real number").arg(text));
        return std::nullopt;
    }

    std::optional<QVariant> parseDate(const QString &text)
    {
        const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            fail(QStringLiteral("\"%1\" is not a date").arg(text));
            return std::nullopt;
        }
        return QVariant(date.toUTC());
    }

    std::optional<QVariant> parseData(const QString &text)
    {
        QByteArray base64 = text.toLatin1();
        base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            fail(QStringLiteral("malformed base64 data"));
            return std::nullopt;
        }
        return QVariant(decoded.decoded);
    }

    QXmlStreamReader m_reader;
    QString m_lastText;
    std::optional<QString> m_failure;
};

// Characters XML 1.0 has no way to carry, not even as references.
bool isXmlText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    return QString::number(value, 'g', 17);
}

class XmlWriter {
public:
    explicit XmlWriter(QByteArray *out) : m_writer(out)
    {
        m_writer.setAutoFormatting(true);
        m_writer.setAutoFormattingIndent(-1);  // one tab a level
    }

    bool writeDocument(const QVariant &value, QString *error)
    {
        m_writer.writeStartDocument();
        m_writer.writeStartElement(QStringLiteral("plist"));
        m_writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (!writeValue(value, 1)) {
            setError(error, m_failure);
            return false;
        }
        m_writer.writeEndElement();
        m_writer.writeEndDocument();
        return true;
    }

private:
    bool fail(const QString &reason)
    {
        m_failure = reason;
        return false;
    }

    bool writeText(const QString &element, const QString &text)
    {
        if (!isXmlText(text))
            return fail(QStringLiteral("text with characters XML cannot hold: \"%1\"").arg(text.left(40)));
        m_writer.writeStartElement(element);
        // A bare carriage return would come back as a line feed: write it as a reference.
        const QStringList pieces = text.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                m_writer.writeEntityReference(QStringLiteral("#13"));
            m_writer.writeCharacters(pieces.at(i));
        }
        m_writer.writeEndElement();
        return true;
    }

    bool writeValue(const QVariant &value, int depth)
    {
        if (depth > PropertyList::maxDepth())
            return fail(QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::maxDepth()));
        if (isDictionaryValue(value)) {
            const QVariantMap map = value.toMap();
            m_writer.writeStartElement(QStringLiteral("dict"));
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                if (!writeText(QStringLiteral("key"), it.key()) || !writeValue(it.value(), depth + 1))
                    return false;
            }
            m_writer.writeEndElement();
            return true;
        }
        if (isListValue(value)) {
            const QVariantList list = value.toList();
            m_writer.writeStartElement(QStringLiteral("array"));
            for (const QVariant &item : list) {
                if (!writeValue(item, depth + 1))
                    return false;
            }
            m_writer.writeEndElement();
            return true;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            m_writer.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
            m_writer.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            m_writer.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
            return true;
        case QMetaType::QString:
            return writeText(QStringLiteral("string"), value.toString());
        case QMetaType::QByteArray:
            m_writer.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            if (!date.isValid())
                return fail(QStringLiteral("invalid date"));
            m_writer.writeTextElement(QStringLiteral("date"), date.toUTC().toString(Qt::ISODate));
            return true;
        }
        default:
            return fail(QStringLiteral("a value of type %1 has no property-list form")
                            .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "null")));
        }
    }

    QXmlStreamWriter m_writer;
    QString m_failure;
};

}  // namespace

bool isListValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool isDictionaryValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

std::optional<QVariant> readXml(const QByteArray &data, QString *error)
{
    if (const std::optional<QString> problem = XmlInputLimits::check(data)) {
        setError(error, *problem);
        return std::nullopt;
    }
    return XmlReader(data).readDocument(error);
}

std::optional<QByteArray> writeXml(const QVariant &value, QString *error)
{
    QByteArray out;
    XmlWriter writer(&out);
    if (!writer.writeDocument(value, error))
        return std::nullopt;
    return out;
}

}  // namespace platform::foundation::propertylistformats
