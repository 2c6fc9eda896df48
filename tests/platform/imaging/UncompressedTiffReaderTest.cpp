#include "platform/imaging/ImageFile.h"
#include "platform/imaging/UncompressedTiffReader.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace platform::imaging;

namespace {

// An uncompressed 8-bit RGB TIFF of noise, written byte by byte so that its layout is the case's.
struct TiffLayout {
    const char *name;
    bool bigEndian;
    int width;
    int height;
    int rowsPerStrip;
    // Entries (tag, SHORT value) added to the directory.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> extraEntries;
    // Bytes cut from the end of the last strip.
    int cut = 0;
};

class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian) : m_bigEndian(bigEndian) {}

    void number(std::uint32_t value, int bytes)
    {
        for (int index = 0; index < bytes; ++index) {
            const int shift = 8 * (m_bigEndian ? bytes - 1 - index : index);
            m_bytes.append(char((value >> shift) & 0xff));
        }
    }
    void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        number(tag, 2);
        number(type, 2);
        number(count, 4);
        // A single SHORT lies in the first two of the four bytes.
        if (type == 3 && count == 1) {
            number(value, 2);
            number(0, 2);
        } else {
            number(value, 4);
        }
    }
    QByteArray &bytes() { return m_bytes; }

private:
    bool m_bigEndian;
    QByteArray m_bytes;
};

QByteArray tiffFile(const TiffLayout &layout)
{
    TiffBuilder tiff(layout.bigEndian);
    tiff.bytes().append(layout.bigEndian ? "MM" : "II");
    tiff.number(42, 2);
    tiff.number(8, 4);
    const int strips = (layout.height + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
    const int rowBytes = layout.width * 3;
    const int entries = 10 + int(layout.extraEntries.size());
    // Directory, then the bits per sample, the strip tables and the pixels.
    const std::uint32_t directoryEnd = 8 + 2 + entries * 12 + 4;
    const std::uint32_t bitsAt = directoryEnd, offsetsAt = bitsAt + 6, countsAt = offsetsAt + 4 * strips;
    const std::uint32_t pixelsAt = strips > 1 ? countsAt + 4 * strips : offsetsAt;
    tiff.number(std::uint32_t(entries), 2);
    std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> directory = {
        {256, {3, 1, std::uint32_t(layout.width)}},  {257, {3, 1, std::uint32_t(layout.height)}},
        {258, {3, 3, bitsAt}},                       {259, {3, 1, 1}},
        {262, {3, 1, 2}},                            {273, {4, std::uint32_t(strips), offsetsAt}},
        {277, {3, 1, 3}},                            {278, {3, 1, std::uint32_t(layout.rowsPerStrip)}},
        {279, {4, std::uint32_t(strips), countsAt}}, {284, {3, 1, 1}}};
    // The strips lie in the file last first, so that each is found through its own offset.
    std::vector<QByteArray> stripBytes(static_cast<size_t>(strips));
    std::uint32_t noise = 12345;
    for (int strip = 0; strip < strips; ++strip) {
        const int rows = std::min(layout.rowsPerStrip, layout.height - strip * layout.rowsPerStrip);
        for (int byte = 0; byte < rows * rowBytes; ++byte) {
            noise = noise * 1103515245u + 12345u;
            stripBytes[size_t(strip)].append(char(noise >> 16));
        }
    }
    std::vector<std::uint32_t> offsets(static_cast<size_t>(strips));
    std::uint32_t at = pixelsAt;
    for (int strip = strips - 1; strip >= 0; --strip) {
        offsets[size_t(strip)] = at;
        at += std::uint32_t(stripBytes[size_t(strip)].size());
    }
    // A single strip's offset and length lie in their entries themselves.
    if (strips == 1) {
        directory[5].second[2] = pixelsAt;
        directory[8].second[2] = std::uint32_t(stripBytes.front().size());
    }
    for (const auto &[tag, value] : layout.extraEntries)
        directory.push_back({tag, {3, 1, value}});
    std::sort(directory.begin(), directory.end());
    for (const auto &[tag, field] : directory)
        tiff.entry(tag, std::uint16_t(field[0]), field[1], field[2]);
    tiff.number(0, 4);
    for (int sample = 0; sample < 3; ++sample)
        tiff.number(8, 2);
    for (int strip = 0; strip < strips && strips > 1; ++strip)
        tiff.number(offsets[size_t(strip)], 4);
    for (int strip = 0; strip < strips && strips > 1; ++strip)
        tiff.number(std::uint32_t(stripBytes[size_t(strip)].size()), 4);
    for (int strip = strips - 1; strip >= 0; --strip)
        tiff.bytes().append(stripBytes[size_t(strip)]);
    tiff.bytes().chop(layout.cut);
    return tiff.bytes();
}

// Files of every layout it reads decode to the pixels Qt's reader gives; files with anything
// out of the ordinary are left to Qt's reader, which decodes them as before.
TEST(UncompressedTiffReader, ReadsWhatQtsReaderReads)
{
    const TiffLayout layouts[] = {
        {"little-endian, one strip", false, 37, 23, 23, {}},
        {"big-endian, strips of 5 rows", true, 41, 19, 5, {}},
        {"a row a strip", false, 3, 64, 1, {}},
        {"rows per strip beyond the height", false, 17, 9, 1000, {}},
        {"top-left orientation", false, 8, 8, 3, {{274, 1}}},
        {"turned orientation", false, 8, 8, 3, {{274, 6}}, 0},
        {"with an extra sample", false, 8, 8, 8, {{338, 0}}, 0},
        {"LZW", false, 8, 8, 8, {}, 0},
        {"last strip cut short", false, 16, 16, 4, {}, 7},
    };
    const bool taken[] = {true, true, true, true, true, false, false, false, false};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (size_t index = 0; index < std::size(layouts); ++index) {
        const TiffLayout &layout = layouts[index];
        SCOPED_TRACE(layout.name);
        QByteArray contents = tiffFile(layout);
        if (QByteArray(layout.name) == "LZW") {
            // Compression is the fourth entry; its value lies 8 bytes into it.
            const int compressionValue = 8 + 2 + 3 * 12 + 8;
            contents[compressionValue] = 5;
        }
        const QString path = folder.filePath(QStringLiteral("%1.tif").arg(index));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        const std::optional<QImage> read = UncompressedTiffReader::read(path, ImageFile::maximumPixelCount);
        EXPECT_EQ(read.has_value(), taken[index]);
        if (!read)
            continue;
        QImageReader qtReader(path);
        qtReader.setAutoTransform(false);
        const QImage expected = qtReader.read();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(read->format(), expected.format());
        ASSERT_EQ(read->size(), expected.size());
        for (int row = 0; row < expected.height(); ++row)
            for (int column = 0; column < expected.width(); ++column)
                ASSERT_EQ(read->pixel(column, row), expected.pixel(column, row)) << column << ", " << row;
        EXPECT_EQ(ImageFile::decode(path, ImageFile::Orientation::Keep), *read);
    }
}

// More pixels than allowed are refused before any memory is taken for them.
TEST(UncompressedTiffReader, RefusesMorePixelsThanAllowed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.tif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tiffFile({"", false, 30, 20, 20, {}}));
    file.close();
    EXPECT_TRUE(UncompressedTiffReader::read(path, 600).has_value());
    EXPECT_FALSE(UncompressedTiffReader::read(path, 599).has_value());
}

}  // namespace
