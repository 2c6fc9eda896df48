/*
 * Reads one narrow kind of TIFF and turns down the rest before a bitmap is allocated. The file is
 * mapped to parse its header and first directory into a map of tags, which is then checked for
 * format, size and strip layout. Only when every strip is known to lie inside the file are the
 * pixels read, in bands of rows that share the file handle, the strip offsets and a failure flag.
 */
#include "platform/imaging/UncompressedTiffReader.h"

#include "platform/foundation/RegularFile.h"
#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/RowBands.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <unistd.h>

namespace platform::imaging {

namespace {

enum Tag : std::uint16_t {
    imageWidth = 256,
    imageLength = 257,
    bitsPerSample = 258,
    compression = 259,
    photometric = 262,
    stripOffsets = 273,
    orientation = 274,
    samplesPerPixel = 277,
    rowsPerStrip = 278,
    stripByteCounts = 279,
    planarConfiguration = 284,
    tileWidth = 322,
    extraSamples = 338,
    sampleFormat = 339,
    iccProfile = 34675,
};

// The file's numbers in its own byte order, read where they lie; every read is checked against
// the file's length.
class TiffBytes {
public:
    // The order mark is MM for big-endian; anything else counts as little-endian here, and read()
    // turns down marks other than II and MM.
    TiffBytes(const uchar *data, qint64 length) : m_data(data), m_length(length)
    {
        m_bigEndian = length >= 2 && data[0] == 'M';
    }

    // Subtracting from the length, rather than adding to the offset, cannot overflow; a range
    // longer than the file makes the right side negative and so fails.
    bool holds(qint64 offset, qint64 bytes) const { return offset >= 0 && bytes >= 0 && offset <= m_length - bytes; }

    // Does no range check of its own, so callers must have passed the range to holds() first.
    // Bytes are taken from the most significant down: little-endian 2A 00 is read as 00, then 2A,
    // giving 42.
    std::uint32_t number(qint64 offset, int bytes) const
    {
        std::uint32_t value = 0;
        for (int index = 0; index < bytes; ++index) {
            const std::uint32_t byte = m_data[offset + (m_bigEndian ? index : bytes - 1 - index)];
            value = (value << 8) | byte;
        }
        return value;
    }

    // An entry's values (SHORT or LONG), from the entry itself or where it points; none when
    // the entry is of another type or points beyond the file.
    std::optional<std::vector<std::uint32_t>> values(qint64 entry) const
    {
        const std::uint32_t type = number(entry + 2, 2), count = number(entry + 4, 4);
        const int size = type == 3 ? 2 : type == 4 ? 4 : 0;
        // The limit on the count bounds the allocation below, whatever the entry claims.
        if (size == 0 || count == 0 || count > (1u << 24))
            return std::nullopt;
        // Values of up to four bytes in all sit in the entry itself. Three SHORTs take six, so the
        // bits per sample of an RGB file are found through an offset.
        qint64 at = entry + 8;
        if (qint64(count) * size > 4)
            at = number(entry + 8, 4);
        if (!holds(at, qint64(count) * size))
            return std::nullopt;
        std::vector<std::uint32_t> read(count);
        for (std::uint32_t index = 0; index < count; ++index)
            read[index] = number(at + qint64(index) * size, size);
        return read;
    }

private:
    // Not owned: the mapping has to outlive this object.
    const uchar *m_data;
    qint64 m_length;
    bool m_bigEndian = false;
};

// The first directory's entries, by tag; none when it is damaged or an entry is of a kind
// these files do not have.
std::optional<std::map<std::uint16_t, std::vector<std::uint32_t>>> firstDirectory(const TiffBytes &bytes)
{
    // The header is eight bytes: the order mark, the number 42 and the offset of the first
    // directory.
    if (!bytes.holds(0, 8) || bytes.number(2, 2) != 42)
        return std::nullopt;
    const qint64 directory = bytes.number(4, 4);
    if (!bytes.holds(directory, 2))
        return std::nullopt;
    const int entries = int(bytes.number(directory, 2));
    // Checking all the 12-byte entries at once lets the loop read any of their fields without a
    // further check.
    if (!bytes.holds(directory + 2, qint64(entries) * 12))
        return std::nullopt;
    std::map<std::uint16_t, std::vector<std::uint32_t>> tags;
    for (int index = 0; index < entries; ++index) {
        const qint64 entry = directory + 2 + qint64(index) * 12;
        const auto tag = std::uint16_t(bytes.number(entry, 2));
        switch (tag) {
        case imageWidth: case imageLength: case bitsPerSample: case compression: case photometric:
        case stripOffsets: case orientation: case samplesPerPixel: case rowsPerStrip: case stripByteCounts:
        case planarConfiguration: case sampleFormat:
            if (auto values = bytes.values(entry))
                tags[tag] = std::move(*values);
            else
                return std::nullopt;
            break;
        // The mere presence of one of these tags turns the file down, since tiles, extra channels
        // and a colour profile are not handled here.
        case tileWidth: case extraSamples: case iccProfile:
            return std::nullopt;
        // Other tags are passed over and do not stop the file from being read.
        default:
            break;
        }
    }
    return tags;
}

}  // namespace

std::optional<QImage> UncompressedTiffReader::read(const QString &path, qint64 maximumPixelCount)
{
    QFile file(path);
    if (!platform::foundation::RegularFile::open(file))
        return std::nullopt;
    const qint64 length = file.size();
    const uchar *data = length >= 8 ? file.map(0, length) : nullptr;
    if (!data)
        return std::nullopt;
    const TiffBytes bytes(data, length);
    if (!(std::memcmp(data, "II", 2) == 0 || std::memcmp(data, "MM", 2) == 0))
        return std::nullopt;
    const auto tags = firstDirectory(bytes);
    if (!tags)
        return std::nullopt;
    // The value of a tag that must have exactly one. A missing tag gives the default passed in;
    // several values give ~0u, which none of the format and size checks below accepts.
    const auto only = [&](Tag tag, std::uint32_t absent) {
        const auto found = tags->find(tag);
        return found == tags->end() ? absent : found->second.size() == 1 ? found->second.front() : ~0u;
    };
    const auto bits = tags->find(bitsPerSample);
    const bool eightBits = bits != tags->end() && bits->second == std::vector<std::uint32_t>{8, 8, 8};
    // Held in 64 bits so that width * height cannot overflow: 65535 squared is already beyond a
    // signed 32-bit integer.
    const qint64 width = only(imageWidth, 0), height = only(imageLength, 0);
    if (!eightBits || only(samplesPerPixel, 1) != 3 || only(compression, 1) != 1 || only(photometric, ~0u) != 2
        || only(planarConfiguration, 1) != 1 || only(orientation, 1) != 1 || only(sampleFormat, 1) != 1 || width <= 0
        || height <= 0 || width > 65535 || height > 65535 || width * height > maximumPixelCount)
        return std::nullopt;
    // Without a rows-per-strip tag the whole picture is one strip. With 100 rows and 32 to a strip
    // there are four strips, the last holding 4 rows; a value of 0 leaves strips at 0 and is
    // turned down.
    const qint64 rowBytes = width * 3, stripRows = std::min<qint64>(only(rowsPerStrip, ~0u), height);
    const auto offsets = tags->find(stripOffsets), counts = tags->find(stripByteCounts);
    const qint64 strips = stripRows > 0 ? (height + stripRows - 1) / stripRows : 0;
    if (strips == 0 || offsets == tags->end() || counts == tags->end() || qint64(offsets->second.size()) != strips
        || qint64(counts->second.size()) != strips)
        return std::nullopt;
    // Proves that every row read below lies within the file. The last strip needs bytes only for
    // the rows that remain, and a strip may declare more than its rows take.
    for (qint64 strip = 0; strip < strips; ++strip) {
        const qint64 rows = std::min(stripRows, height - strip * stripRows);
        if (counts->second[size_t(strip)] < rows * rowBytes || !bytes.holds(offsets->second[size_t(strip)], rows * rowBytes))
            return std::nullopt;
    }
    // A null image is returned as it is, not as nullopt, so that the caller can tell lack of
    // memory from an unsuitable file.
    QImage image = largeBitmap(QSize(int(width), int(height)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // Each band's rows are read from the file and written into fresh memory on their own
    // processor, the bitmap's pages brought in side by side. Read row by row into a buffer of
    // the band's own, not through the mapping, so that the file's pages never count towards the
    // program's memory.
    uchar *pixels = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int handle = file.handle();
    // Shared by the bands: once one fails, the others stop before their next row.
    std::atomic<bool> failed{false};
    RowBands::run(int(height), [&](int first, int end) {
        std::vector<uchar> line(static_cast<size_t>(rowBytes));
        for (int row = first; row < end && !failed; ++row) {
            // With 32 rows to a strip, row 70 is in strip 2, six rows from its start.
            const qint64 strip = row / stripRows;
            const qint64 at = offsets->second[size_t(strip)] + (row - strip * stripRows) * rowBytes;
            // pread takes its own offset and leaves the file position alone, so bands can use one
            // handle at once. A short read counts as a failure, as when the file has shrunk since
            // the checks.
            if (pread(handle, line.data(), size_t(rowBytes), off_t(at)) != rowBytes) {
                failed = true;
                return;
            }
            const uchar *in = line.data();
            auto *out = reinterpret_cast<std::uint32_t *>(pixels + row * bytesPerLine);
            // Packs three bytes into one opaque pixel: 10 20 30 in hex becomes FF102030.
            for (qint64 column = 0; column < width; ++column, in += 3)
                out[column] = 0xff000000u | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        }
    });
    if (failed)
        return std::nullopt;
    return image;
}

}  // namespace platform::imaging
