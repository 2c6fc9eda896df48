#include "platform/foundation/BinaryPropertyListReader.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFormats.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::foundation::propertylistformats {

namespace {

constexpr quint64 headerSize = 8;
constexpr quint64 trailerSize = 32;

enum Kind : int {
    Simple = 0x0,
    Integer = 0x1,
    Real = 0x2,
    Date = 0x3,
    Data = 0x4,
    AsciiText = 0x5,
    Utf16Text = 0x6,
    Uid = 0x8,
    Array = 0xA,
    Set = 0xC,
    Dictionary = 0xD,
};

bool isContainer(int kind) { return kind == Array || kind == Set || kind == Dictionary; }

// What a container counts in the expanded tree however little it stores: every place it appears
// in is a node its reader walks and builds (a map or list, an object of the reader's own), and
// small shared containers are how a file of a thousand bytes becomes fifty thousand nodes. A file
// whose containers are not shared stays within the limit still: from 256 objects on, each takes
// at least five bytes in the file (marker, reference, offset), and sixteen times five is more.
constexpr quint64 containerMeasure = 64;

// What Qt takes in memory, with the allocator's own bytes: a value in a list or map takes the
// variant; a list's elements lie in one block after a header; a map keeps a shared block and one
// node per entry (its links, the key and the value); a text or data block has a header.
constexpr quint64 variantBytes = 32;
constexpr quint64 blockBytes = 32;
constexpr quint64 mapNodeBytes = 96;
// What the reader keeps for each stored object while it reads: its parsed form, its value once
// made, and the state of the graph walk.
constexpr quint64 recordBytes = 96;

quint64 saturatingAdd(quint64 a, quint64 b)
{
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

double doubleFromBits(quint64 bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

BinaryPropertyListReader::BinaryPropertyListReader(const QByteArray &data)
    : m_data(data), m_bytes(reinterpret_cast<const uchar *>(m_data.constData())), m_size(quint64(m_data.size()))
{
}

quint64 BinaryPropertyListReader::expansionLimit(quint64 fileSize)
{
    const quint64 floor = 1024 * 1024;
    const quint64 ceiling = 256 * 1024 * 1024;
    return std::clamp<quint64>(16 * fileSize, floor, ceiling);
}

quint64 BinaryPropertyListReader::memoryLimit(quint64 fileSize)
{
    const quint64 floor = 1024 * 1024;
    return std::max<quint64>(32 * fileSize, floor);
}

quint64 BinaryPropertyListReader::valueMemory(const Object &object)
{
    switch (object.kind) {
    case Dictionary:
        return object.count == 0 ? 0 : blockBytes + object.count * mapNodeBytes;
    case Array:
    case Set:
        return object.count == 0 ? 0 : blockBytes + object.count * variantBytes;
    case AsciiText:
    case Utf16Text:
        return object.count == 0 ? 0 : blockBytes + 2 * object.count;
    case Data:
        return object.count == 0 ? 0 : blockBytes + object.count;
    case Uid:
        return blockBytes + mapNodeBytes;
    default:
        return 0;
    }
}

bool BinaryPropertyListReader::fail(const QString &reason)
{
    if (!m_failure)
        m_failure = reason;
    return false;
}

quint64 BinaryPropertyListReader::bigEndian(quint64 offset, int size) const
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | m_bytes[offset + quint64(i)];
    return value;
}

std::optional<QVariant> BinaryPropertyListReader::read(QString *error)
{
    if (!m_data.startsWith("bplist00")) {
        setError(error, QStringLiteral("not a binary property list of a known version"));
        return std::nullopt;
    }
    std::optional<QVariant> result;
    if (readTrailer() && checkGraph())
        result = value(m_topObject);
    if (!result) {
        setError(error, QStringLiteral("malformed binary property list: %1")
                            .arg(m_failure.value_or(QStringLiteral("unreadable"))));
    }
    return result;
}

bool BinaryPropertyListReader::readTrailer()
{
    if (m_size < headerSize + trailerSize)
        return fail(QStringLiteral("too short"));
    const quint64 trailer = m_size - trailerSize;
    m_offsetSize = m_bytes[trailer + 6];
    m_referenceSize = m_bytes[trailer + 7];
    m_objectCount = bigEndian(trailer + 8, 8);
    m_topObject = bigEndian(trailer + 16, 8);
    m_tableOffset = bigEndian(trailer + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
        return fail(QStringLiteral("bad offset or reference size"));
    // Each object takes at least one byte of its own between the header and the table; more
    // entries than that would only make the bookkeeping below larger than the file warrants.
    if (m_objectCount == 0 || m_topObject >= m_objectCount || m_tableOffset < headerSize || m_tableOffset > trailer
        || m_objectCount > (trailer - m_tableOffset) / quint64(m_offsetSize) || m_objectCount > m_tableOffset - headerSize)
        return fail(QStringLiteral("broken offset table"));
    // The records alone may not take more than the file is allowed to.
    m_memory = m_objectCount * recordBytes;
    if (m_memory > memoryLimit(m_size))
        return fail(QStringLiteral("%1 objects would take more than %2 bytes of memory").arg(m_objectCount).arg(memoryLimit(m_size)));
    m_objects.resize(m_objectCount);
    m_values.resize(m_objectCount);
    return true;
}

const BinaryPropertyListReader::Object *BinaryPropertyListReader::object(quint64 index)
{
    if (index >= m_objectCount) {
        fail(QStringLiteral("reference to object %1 of %2").arg(index).arg(m_objectCount));
        return nullptr;
    }
    if (!m_objects[index]) {
        const quint64 offset = bigEndian(m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        m_objects[index] = parseObject(offset);
        if (!m_objects[index])
            return nullptr;
    }
    return &*m_objects[index];
}

std::optional<BinaryPropertyListReader::Object> BinaryPropertyListReader::parseObject(quint64 offset)
{
    // Objects lie between the header and the offset table.
    if (offset < headerSize || offset >= m_tableOffset) {
        fail(QStringLiteral("object offset %1 outside the file").arg(offset));
        return std::nullopt;
    }
    Object result;
    result.kind = m_bytes[offset] >> 4;
    result.info = m_bytes[offset] & 0x0F;
    result.payload = offset + 1;
    result.count = quint64(result.info);
    const bool hasLength = result.kind == Data || result.kind == AsciiText || result.kind == Utf16Text
                           || isContainer(result.kind);
    if (hasLength && result.info == 0x0F) {  // the length follows as an integer object
        if (result.payload >= m_tableOffset || (m_bytes[result.payload] >> 4) != Integer
            || (m_bytes[result.payload] & 0x0F) > 3) {
            fail(QStringLiteral("bad length at offset %1").arg(offset));
            return std::nullopt;
        }
        const int lengthSize = 1 << (m_bytes[result.payload] & 0x0F);
        if (result.payload + 1 + quint64(lengthSize) > m_tableOffset) {
            fail(QStringLiteral("bad length at offset %1").arg(offset));
            return std::nullopt;
        }
        result.count = bigEndian(result.payload + 1, lengthSize);
        result.payload += 1 + quint64(lengthSize);
    }
    // Every count is checked against the file's size before it is multiplied.
    if (result.count > m_size) {
        fail(QStringLiteral("length %1 beyond the file").arg(result.count));
        return std::nullopt;
    }
    quint64 payloadSize = 0;
    switch (result.kind) {
    case Simple:
        break;
    case Integer:
    case Real:
        if (result.info > 4) {
            fail(QStringLiteral("number of %1 bytes").arg(quint64(1) << result.info));
            return std::nullopt;
        }
        payloadSize = quint64(1) << result.info;
        break;
    case Date:
        payloadSize = 8;
        break;
    case Uid:
        payloadSize = quint64(result.info) + 1;
        break;
    case Data:
    case AsciiText:
        payloadSize = result.count;
        break;
    case Utf16Text:
        payloadSize = 2 * result.count;
        break;
    case Array:
    case Set:
        payloadSize = result.count * quint64(m_referenceSize);
        break;
    case Dictionary:
        payloadSize = 2 * result.count * quint64(m_referenceSize);
        break;
    default:
        fail(QStringLiteral("unknown object kind 0x%1").arg(result.kind, 0, 16));
        return std::nullopt;
    }
    if (payloadSize > m_tableOffset - result.payload) {
        fail(QStringLiteral("object at offset %1 runs past its end").arg(offset));
        return std::nullopt;
    }
    result.storedSize = result.payload + payloadSize - offset;
    return result;
}

quint64 BinaryPropertyListReader::childCount(const Object &object) const
{
    if (!isContainer(object.kind))
        return 0;
    return object.kind == Dictionary ? 2 * object.count : object.count;
}

std::optional<quint64> BinaryPropertyListReader::child(const Object &object, quint64 position)
{
    const quint64 index = bigEndian(object.payload + position * quint64(m_referenceSize), m_referenceSize);
    if (index >= m_objectCount) {
        fail(QStringLiteral("reference to object %1 of %2").arg(index).arg(m_objectCount));
        return std::nullopt;
    }
    return index;
}

// Depth and expanded size over the graph, depth first with a stack of our own: a file nested a
// hundred thousand deep must not take the program's stack with it. Each object is measured
// once; a shared one adds its measure wherever it is referred to.
bool BinaryPropertyListReader::checkGraph()
{
    enum class State : quint8 { Unvisited, Open, Done };
    std::vector<State> state(m_objectCount, State::Unvisited);
    std::vector<quint64> expanded(m_objectCount, 0);
    std::vector<int> height(m_objectCount, 0);
    struct Frame {
        quint64 index;
        quint64 next;
    };
    std::vector<Frame> stack{{m_topObject, 0}};
    state[m_topObject] = State::Open;
    const int maxDepth = PropertyList::maxDepth();
    const quint64 limit = expansionLimit(m_size);
    const quint64 memory = memoryLimit(m_size);
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const Object *current = object(frame.index);
        if (!current)
            return false;
        if (frame.next < childCount(*current)) {
            const std::optional<quint64> next = child(*current, frame.next++);
            if (!next)
                return false;
            if (state[*next] == State::Open)
                return fail(QStringLiteral("object %1 contains itself").arg(*next));
            if (state[*next] == State::Done)
                continue;
            if (int(stack.size()) >= maxDepth)
                return fail(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
            state[*next] = State::Open;
            stack.push_back({*next, 0});  // invalidates frame
            continue;
        }
        quint64 size = isContainer(current->kind) ? std::max(current->storedSize, containerMeasure) : current->storedSize;
        int tallest = 0;
        for (quint64 i = 0; i < childCount(*current); ++i) {
            const quint64 index = *child(*current, i);
            size = saturatingAdd(size, expanded[index]);
            tallest = std::max(tallest, height[index]);
        }
        if (tallest + 1 > maxDepth)
            return fail(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
        if (size > limit)
            return fail(QStringLiteral("shared objects expand to more than %1 bytes").arg(limit));
        // Each object's value is made once, however often it is shared.
        m_memory = saturatingAdd(m_memory, valueMemory(*current));
        if (m_memory > memory)
            return fail(QStringLiteral("its values would take more than %1 bytes of memory").arg(memory));
        expanded[frame.index] = size;
        height[frame.index] = tallest + 1;
        state[frame.index] = State::Done;
        stack.pop_back();
    }
    return true;
}

// Recursion is bounded here: checkGraph has measured the depth.
std::optional<QVariant> BinaryPropertyListReader::value(quint64 index)
{
    if (m_values[index])
        return m_values[index];
    const Object *stored = object(index);
    if (!stored)
        return std::nullopt;
    const Object current = *stored;
    std::optional<QVariant> result;
    if (current.kind == Dictionary) {
        QVariantMap map;
        for (quint64 i = 0; i < current.count; ++i) {
            const Object *keyObject = object(*child(current, i));
            if (!keyObject)
                return std::nullopt;
            if (keyObject->kind != AsciiText && keyObject->kind != Utf16Text) {
                fail(QStringLiteral("dictionary key that is not text"));
                return std::nullopt;
            }
            // Made once and shared by every dictionary that uses the key.
            const std::optional<QVariant> key = value(*child(current, i));
            const std::optional<QVariant> item = key ? value(*child(current, current.count + i)) : std::nullopt;
            if (!item)
                return std::nullopt;
            map.insert(key->toString(), *item);
        }
        result = QVariant(map);
    } else if (current.kind == Array || current.kind == Set) {
        QVariantList list;
        list.reserve(qsizetype(current.count));
        for (quint64 i = 0; i < current.count; ++i) {
            const std::optional<QVariant> item = value(*child(current, i));
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        result = QVariant(list);
    } else {
        result = scalar(current);
    }
    m_values[index] = result;
    return result;
}

std::optional<QString> BinaryPropertyListReader::text(const Object &object)
{
    QString result;
    if (object.kind == AsciiText) {
        result = QString::fromUtf8(reinterpret_cast<const char *>(m_bytes + object.payload), qsizetype(object.count));
    } else {
        result.resize(qsizetype(object.count));
        for (quint64 i = 0; i < object.count; ++i)
            result[qsizetype(i)] = QChar(char16_t(bigEndian(object.payload + 2 * i, 2)));
    }
    // Neither form can write such a text back, so it is refused here too.
    if (result.contains(QChar(u'\0'))) {
        fail(QStringLiteral("text with a NUL character"));
        return std::nullopt;
    }
    return result;
}

std::optional<QVariant> BinaryPropertyListReader::scalar(const Object &object)
{
    switch (object.kind) {
    case Simple:
        if (object.info == 0x8 || object.info == 0x9)
            return QVariant(object.info == 0x9);
        fail(QStringLiteral("null or fill object"));
        return std::nullopt;
    case Integer: {
        // One, two and four bytes hold unsigned values, eight a signed one; sixteen bytes hold a
        // signed 128-bit value, which writers use for unsigned values above 2^63 − 1.
        const int size = 1 << object.info;
        if (size < 8)
            return QVariant(qint64(bigEndian(object.payload, size)));
        if (size == 8)
            return QVariant(qint64(bigEndian(object.payload, 8)));
        const quint64 high = bigEndian(object.payload, 8);
        const quint64 low = bigEndian(object.payload + 8, 8);
        if (high == 0 && low > quint64(std::numeric_limits<qint64>::max()))
            return QVariant::fromValue(low);
        if ((high == 0 && low <= quint64(std::numeric_limits<qint64>::max()))
            || (high == std::numeric_limits<quint64>::max() && low > quint64(std::numeric_limits<qint64>::max())))
            return QVariant(qint64(low));
        fail(QStringLiteral("integer beyond 64 bits"));
        return std::nullopt;
    }
    case Real:
        if (object.info == 2) {
            const quint32 bits = quint32(bigEndian(object.payload, 4));
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return QVariant(double(value));
        }
        if (object.info == 3)
            return QVariant(doubleFromBits(bigEndian(object.payload, 8)));
        fail(QStringLiteral("real number of %1 bytes").arg(1 << object.info));
        return std::nullopt;
    case Date: {
        if (object.info != 3) {
            fail(QStringLiteral("date of %1 bytes").arg(1 << object.info));
            return std::nullopt;
        }
        const double milliseconds = std::round(doubleFromBits(bigEndian(object.payload, 8)) * 1000);
        const QDateTime date = std::isfinite(milliseconds) && std::abs(milliseconds) < 9.0e18
                                   ? binaryDateReference().addMSecs(qint64(milliseconds))
                                   : QDateTime();
        if (!date.isValid()) {
            fail(QStringLiteral("date out of range"));
            return std::nullopt;
        }
        return QVariant(date);
    }
    case Data:
        return QVariant(QByteArray(reinterpret_cast<const char *>(m_bytes + object.payload), qsizetype(object.count)));
    case AsciiText:
    case Utf16Text: {
        std::optional<QString> result = text(object);
        if (!result)
            return std::nullopt;
        return QVariant(*result);
    }
    case Uid:
        if (object.info > 7) {
            fail(QStringLiteral("identifier of %1 bytes").arg(object.info + 1));
            return std::nullopt;
        }
        return QVariant(QVariantMap{{QStringLiteral("CF$UID"), qint64(bigEndian(object.payload, object.info + 1))}});
    default:
        fail(QStringLiteral("unsupported object kind 0x%1").arg(object.kind, 0, 16));
        return std::nullopt;
    }
}

}  // namespace platform::foundation::propertylistformats
