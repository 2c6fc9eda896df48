#include "platform/foundation/BinaryPropertyListWriter.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFormats.h"

#include <QDateTime>

#include <cstring>
#include <limits>

namespace platform::foundation::propertylistformats {

namespace {

constexpr int arrayKind = 0xA;
constexpr int dictionaryKind = 0xD;

// Bytes needed for an unsigned number: 1, 2, 4 or 8.
int byteSize(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

void appendBigEndian(QByteArray &out, quint64 value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

int sizeExponent(int size) { return size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3; }

void appendInteger(QByteArray &out, quint64 value, int size)
{
    out.append(char(0x10 | sizeExponent(size)));
    appendBigEndian(out, value, size);
}

// A marker with its length: in the low four bits up to 14, else as an integer object after it.
void appendMarker(QByteArray &out, int kind, quint64 length)
{
    if (length < 0x0F) {
        out.append(char((kind << 4) | int(length)));
        return;
    }
    out.append(char((kind << 4) | 0x0F));
    appendInteger(out, length, byteSize(length));
}

void appendDouble(QByteArray &out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendBigEndian(out, bits, 8);
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool hasNul(const QString &text) { return text.contains(QChar(u'\0')); }

}  // namespace

bool BinaryPropertyListWriter::fail(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    return false;
}

quint64 BinaryPropertyListWriter::addEntry(Entry entry)
{
    m_entries.push_back(std::move(entry));
    return quint64(m_entries.size() - 1);
}

std::optional<quint64> BinaryPropertyListWriter::add(const QVariant &value, int depth)
{
    if (depth > PropertyList::maxDepth()) {
        fail(QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::maxDepth()));
        return std::nullopt;
    }
    if (isDictionaryValue(value) || isListValue(value)) {
        const bool dictionary = isDictionaryValue(value);
        const quint64 index = addEntry(Entry{QVariant(), dictionary ? dictionaryKind : arrayKind, {}});
        std::vector<quint64> children;
        if (dictionary) {
            const QVariantMap map = value.toMap();
            std::vector<quint64> values;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                if (hasNul(it.key())) {
                    fail(QStringLiteral("key with a NUL character"));
                    return std::nullopt;
                }
                children.push_back(addEntry(Entry{it.key(), 0, {}}));
                const std::optional<quint64> item = add(it.value(), depth + 1);
                if (!item)
                    return std::nullopt;
                values.push_back(*item);
            }
            children.insert(children.end(), values.begin(), values.end());
        } else {
            for (const QVariant &element : value.toList()) {
                const std::optional<quint64> item = add(element, depth + 1);
                if (!item)
                    return std::nullopt;
                children.push_back(*item);
            }
        }
        m_entries[index].children = std::move(children);
        return index;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QByteArray:
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return addEntry(Entry{QVariant(value.toLongLong()), 0, {}});
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return addEntry(Entry{QVariant::fromValue(value.toULongLong()), 0, {}});
    case QMetaType::QString:
        if (hasNul(value.toString())) {
            fail(QStringLiteral("text with a NUL character"));
            return std::nullopt;
        }
        break;
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid()) {
            fail(QStringLiteral("invalid date"));
            return std::nullopt;
        }
        break;
    default:
        fail(QStringLiteral("a value of type %1 has no property-list form")
                 .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "null")));
        return std::nullopt;
    }
    return addEntry(Entry{value, 0, {}});
}

void BinaryPropertyListWriter::writeScalar(const QVariant &value, QByteArray &out) const
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out.append(value.toBool() ? char(0x09) : char(0x08));
        return;
    case QMetaType::LongLong: {
        // Small non-negative numbers take the short unsigned forms, all others eight signed bytes.
        const qint64 number = value.toLongLong();
        appendInteger(out, quint64(number), number < 0 ? 8 : byteSize(quint64(number)));
        return;
    }
    case QMetaType::ULongLong: {
        const quint64 number = value.toULongLong();
        if (number <= quint64(std::numeric_limits<qint64>::max())) {
            appendInteger(out, number, byteSize(number));
        } else {
            out.append(char(0x14));  // sixteen bytes: the high half zero, so the value is unsigned
            appendBigEndian(out, 0, 8);
            appendBigEndian(out, number, 8);
        }
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(char(0x23));
        appendDouble(out, value.toDouble());
        return;
    case QMetaType::QDateTime:
        out.append(char(0x33));
        appendDouble(out, double(binaryDateReference().msecsTo(value.toDateTime())) / 1000.0);
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        appendMarker(out, 0x4, quint64(bytes.size()));
        out.append(bytes);
        return;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (isAscii(text)) {
            appendMarker(out, 0x5, quint64(text.size()));
            out.append(text.toLatin1());
        } else {
            appendMarker(out, 0x6, quint64(text.size()));
            for (QChar c : text)
                appendBigEndian(out, c.unicode(), 2);
        }
        return;
    }
    default:
        return;  // refused by add()
    }
}

void BinaryPropertyListWriter::writeObject(const Entry &entry, QByteArray &out) const
{
    if (entry.kind == 0) {
        writeScalar(entry.value, out);
        return;
    }
    const quint64 count = entry.kind == dictionaryKind ? entry.children.size() / 2 : entry.children.size();
    appendMarker(out, entry.kind, count);
    for (quint64 child : entry.children)
        appendBigEndian(out, child, m_referenceSize);
}

std::optional<QByteArray> BinaryPropertyListWriter::write(const QVariant &value, QString *error)
{
    m_entries.clear();
    m_failure.clear();
    const std::optional<quint64> top = add(value, 1);
    if (!top) {
        setError(error, m_failure);
        return std::nullopt;
    }
    m_referenceSize = byteSize(quint64(m_entries.size()));
    QByteArray out("bplist00");
    std::vector<quint64> offsets;
    offsets.reserve(m_entries.size());
    for (const Entry &entry : m_entries) {
        offsets.push_back(quint64(out.size()));
        writeObject(entry, out);
    }
    const quint64 tableOffset = quint64(out.size());
    const int offsetSize = byteSize(tableOffset);
    for (quint64 offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(m_referenceSize));
    appendBigEndian(out, quint64(m_entries.size()), 8);
    appendBigEndian(out, *top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

}  // namespace platform::foundation::propertylistformats
