// The binary form of property lists, through libplist.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFormats.h"

#include <QDateTime>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace platform::foundation::propertylistformats {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistFree>;

struct MallocFree {
    void operator()(void *memory) const { std::free(memory); }
};

// Binary dates count seconds from 2001-01-01 UTC.
const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

QString takeString(char *text)
{
    std::unique_ptr<char, MallocFree> owned(text);
    return text ? QString::fromUtf8(text) : QString();
}

std::optional<QVariant> toVariant(plist_t node, int depth, QString *error)
{
    if (depth > PropertyList::maxDepth()) {
        setError(error, QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::maxDepth()));
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // Stored as 64 bits without a sign; negative numbers are by far the likelier meaning.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        // Not plist_get_string_val: it aborts on a string with a NUL inside.
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return QVariant(text ? QString::fromUtf8(text, qsizetype(length)) : QString());
    }
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        std::unique_ptr<char, MallocFree> owned(bytes);
        return QVariant(QByteArray(bytes, bytes ? qsizetype(length) : 0));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return QVariant(referenceDate().addMSecs(qint64(seconds) * 1000 + microseconds / 1000));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(QVariantMap{{QStringLiteral("CF$UID"), qint64(value)}});
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<QVariant> item = toVariant(plist_array_get_item(node, i), depth + 1, error);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        std::unique_ptr<void, MallocFree> ownedIterator(iterator);
        for (;;) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            const QString keyText = takeString(key);
            if (!item)
                break;
            std::optional<QVariant> value = toVariant(item, depth + 1, error);
            if (!value)
                return std::nullopt;
            map.insert(keyText, *value);
        }
        return QVariant(map);
    }
    default:
        setError(error, QStringLiteral("unsupported element in binary property list"));
        return std::nullopt;
    }
}

bool fail(QString *error, const QString &text)
{
    setError(error, text);
    return false;
}

bool hasNul(const QString &text) { return text.contains(QChar(u'\0')); }

PlistPointer toNode(const QVariant &value, int depth, QString *error)
{
    if (depth > PropertyList::maxDepth()) {
        fail(error, QStringLiteral("nesting deeper than %1 levels").arg(PropertyList::maxDepth()));
        return nullptr;
    }
    if (isDictionaryValue(value)) {
        PlistPointer dictionary(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (hasNul(it.key())) {
                fail(error, QStringLiteral("key with a NUL character"));
                return nullptr;
            }
            PlistPointer item = toNode(it.value(), depth + 1, error);
            if (!item)
                return nullptr;
            plist_dict_set_item(dictionary.get(), it.key().toUtf8().constData(), item.release());
        }
        return dictionary;
    }
    if (isListValue(value)) {
        PlistPointer array(plist_new_array());
        for (const QVariant &element : value.toList()) {
            PlistPointer item = toNode(element, depth + 1, error);
            if (!item)
                return nullptr;
            plist_array_append_item(array.get(), item.release());
        }
        return array;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PlistPointer(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return PlistPointer(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return PlistPointer(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistPointer(plist_new_real(value.toDouble()));
    case QMetaType::QString: {
        const QString text = value.toString();
        if (hasNul(text)) {
            fail(error, QStringLiteral("text with a NUL character"));
            return nullptr;
        }
        return PlistPointer(plist_new_string(text.toUtf8().constData()));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPointer(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        const qint64 milliseconds = date.isValid() ? referenceDate().msecsTo(date) : 0;
        const qint64 seconds = milliseconds / 1000;
        if (!date.isValid() || seconds < std::numeric_limits<int32_t>::min()
            || seconds > std::numeric_limits<int32_t>::max()) {
            fail(error, QStringLiteral("date out of the binary form's range"));
            return nullptr;
        }
        return PlistPointer(plist_new_date(int32_t(seconds), int32_t((milliseconds % 1000) * 1000)));
    }
    default:
        fail(error, QStringLiteral("a value of type %1 has no property-list form")
                        .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "null")));
        return nullptr;
    }
}

quint64 bigEndian(const uchar *bytes, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// libplist aborts the program (an assertion) when a string or key holds a NUL character, so
// such input is refused before it reaches libplist. Walks the offset table and looks into every
// string object; anything inconsistent is refused as well.
bool hasUnsafeStrings(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint64 size = quint64(data.size());
    if (size < 8 + 32)
        return true;
    const uchar *trailer = bytes + size - 32;
    const int offsetSize = trailer[6];
    const quint64 objectCount = bigEndian(trailer + 8, 8);
    const quint64 tableOffset = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || tableOffset > size - 32 || objectCount > size
        || objectCount * quint64(offsetSize) > size - 32 - tableOffset)
        return true;
    for (quint64 i = 0; i < objectCount; ++i) {
        quint64 offset = bigEndian(bytes + tableOffset + i * quint64(offsetSize), offsetSize);
        if (offset >= size)
            return true;
        const uchar marker = bytes[offset++];
        const int kind = marker >> 4;
        if (kind != 0x5 && kind != 0x6)
            continue;
        quint64 length = marker & 0x0F;
        if (length == 0x0F) {  // the length follows as an integer object
            if (offset >= size || (bytes[offset] >> 4) != 0x1)
                return true;
            const int lengthSize = 1 << (bytes[offset] & 0x0F);
            if (lengthSize > 8 || offset + 1 + quint64(lengthSize) > size)
                return true;
            length = bigEndian(bytes + offset + 1, lengthSize);
            offset += 1 + quint64(lengthSize);
        }
        const quint64 unit = kind == 0x6 ? 2 : 1;
        if (length > size || offset + length * unit > size)
            return true;
        for (quint64 j = 0; j < length; ++j) {
            if (bytes[offset + j * unit] == 0 && (unit == 1 || bytes[offset + j * unit + 1] == 0))
                return true;
        }
    }
    return false;
}

}  // namespace

bool looksBinary(const QByteArray &data) { return data.startsWith("bplist"); }

std::optional<QVariant> readBinary(const QByteArray &data, QString *error)
{
    if (data.size() > std::numeric_limits<int32_t>::max()) {
        setError(error, QStringLiteral("binary property list too large"));
        return std::nullopt;
    }
    if (hasUnsafeStrings(data)) {
        setError(error, QStringLiteral("malformed binary property list (text with NUL characters or broken tables)"));
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    PlistPointer owned(root);
    if (!root) {
        setError(error, QStringLiteral("malformed binary property list"));
        return std::nullopt;
    }
    return toVariant(root, 1, error);
}

std::optional<QByteArray> writeBinary(const QVariant &value, QString *error)
{
    PlistPointer root = toNode(value, 1, error);
    if (!root)
        return std::nullopt;
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    std::unique_ptr<char, MallocFree> owned(bytes);
    if (!bytes) {
        setError(error, QStringLiteral("cannot encode the binary property list"));
        return std::nullopt;
    }
    return QByteArray(bytes, qsizetype(length));
}

}  // namespace platform::foundation::propertylistformats
