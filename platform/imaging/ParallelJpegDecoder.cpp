/*
 * Decodes a JPEG with restart markers on several threads by cutting it into smaller JPEGs.
 * decodeInto has layoutOf check the header and find the restart segments, then shares the MCU rows
 * out in stripes. Each worker builds its stripe's file in memory, decodes it and writes straight
 * into its own rows of the shared bitmap. This works because a JPEG decoder resets its state at
 * every restart marker, so decoding can begin at any segment. Whatever does not fit the scheme
 * returns false, possibly with some rows already written.
 */
#include "platform/imaging/ParallelJpegDecoder.h"

#include "platform/imaging/JpegDecoder.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace platform::imaging {

namespace {

// Where a file's scan and its restart segments lie.
struct ScanLayout {
    qsizetype heightField = 0;   // the frame header's two bytes of height
    qsizetype scanStart = 0;     // the first byte of entropy-coded data
    int height = 0;
    int mcuHeight = 8;
    int mcusPerRow = 0;
    int mcuRows = 0;
    int interval = 0;            // MCUs between restart markers
    std::vector<QByteArrayView> segments;
};

// The caller makes sure that both bytes lie within the file.
int bigEndian16(QByteArrayView file, qsizetype at)
{
    return (uchar(file[at]) << 8) | uchar(file[at + 1]);
}

// The header up to the scan's data: frame (baseline or extended sequential), restart interval
// and one scan holding every component.
std::optional<ScanLayout> headerOf(QByteArrayView file)
{
    ScanLayout layout;
    int width = 0, components = 0, maxH = 1, maxV = 1;
    // Steps over the two bytes of the start-of-image marker.
    qsizetype at = 2;
    while (true) {
        if (at + 4 > file.size() || uchar(file[at]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(file[at + 1]);
        // Any number of 0xFF fill bytes may stand before a marker, so move on by one and look
        // again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence at + 2 + length for the
        // segment's end.
        const qsizetype length = bigEndian16(file, at + 2);
        if (length < 2 || at + 2 + length > file.size())
            return std::nullopt;
        if (marker == 0xC0 || marker == 0xC1) {
            components = length >= 8 ? uchar(file[at + 9]) : 0;
            // A frame header is eight bytes plus three per component; this check also keeps the
            // sampling reads below within the segment.
            if (components < 1 || length != 8 + 3 * components)
                return std::nullopt;
            layout.heightField = at + 5;
            layout.height = bigEndian16(file, at + 5);
            width = bigEndian16(file, at + 7);
            for (int component = 0; component < components; ++component) {
                // The high four bits are the horizontal sampling factor, the low four the vertical
                // one.
                const uchar sampling = uchar(file[at + 11 + 3 * component]);
                maxH = std::max(maxH, sampling >> 4);
                maxV = std::max(maxV, sampling & 15);
            }
        } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return std::nullopt;   // progressive, lossless or arithmetic-coded
        } else if (marker == 0xDD) {
            layout.interval = length == 4 ? bigEndian16(file, at + 4) : 0;
        } else if (marker == 0xDA) {
            if (components == 0 || uchar(file[at + 4]) != components)
                return std::nullopt;
            layout.scanStart = at + 2 + length;
            break;
        }
        at += 2 + length;
    }
    // Without a restart interval there is nowhere to cut. A height of zero, which JPEG allows when
    // the height follows the scan, is refused too.
    if (layout.interval <= 0 || layout.height <= 0 || width <= 0)
        return std::nullopt;
    // A scan of one component is not interleaved: its MCU is one block.
    if (components == 1)
        maxH = maxV = 1;
    layout.mcuHeight = 8 * maxV;
    // Rounded up to whole MCUs: a width of 1000 with maxH 2 gives (1000 + 15) / 16 = 63.
    layout.mcusPerRow = (width + 8 * maxH - 1) / (8 * maxH);
    layout.mcuRows = (layout.height + layout.mcuHeight - 1) / layout.mcuHeight;
    return layout;
}

// The scan cut at its restart markers; it must end in the end-of-image marker.
std::optional<ScanLayout> layoutOf(QByteArrayView file)
{
    auto layout = headerOf(file);
    if (!layout)
        return std::nullopt;
    qsizetype begin = layout->scanStart;
    bool ended = false;
    for (qsizetype at = begin; at + 1 < file.size() && !ended;) {
        if (uchar(file[at]) != 0xFF) {
            ++at;
            continue;
        }
        const uchar marker = uchar(file[at + 1]);
        // 0xFF 0x00 is a data byte of 0xFF and both bytes are passed over. After 0xFF 0xFF only
        // one is, since the second may begin a marker.
        if (marker == 0x00 || marker == 0xFF) {
            at += marker == 0x00 ? 2 : 1;
            continue;
        }
        // Any marker besides a restart or the end of the image, such as the start of a second
        // scan, makes the file unsuitable.
        if (marker != 0xD9 && (marker < 0xD0 || marker > 0xD7))
            return std::nullopt;
        // Segments are views into the file without their markers, so the file's bytes must outlive
        // the layout.
        layout->segments.push_back(file.sliced(begin, at - begin));
        ended = marker == 0xD9;
        at += 2;
        begin = at;
    }
    // A missing or surplus segment would shift all later rows, so the count must be exact: 100
    // MCUs at an interval of 30 need 4 segments, the last one short.
    const qint64 mcus = qint64(layout->mcusPerRow) * layout->mcuRows;
    if (!ended || qint64(layout->segments.size()) != (mcus + layout->interval - 1) / layout->interval)
        return std::nullopt;
    return layout;
}

// The stripe of MCU rows [first, last) as a JPEG of its own.
QByteArray stripeFile(QByteArrayView file, const ScanLayout &layout, int first, int last)
{
    // Exact only for rows where a segment starts, as the division rounds down. The end row is a
    // case of its own because the last segment may be short.
    const auto segmentAt = [&layout](int row) {
        return row == layout.mcuRows ? int(layout.segments.size())
                                     : int(qint64(row) * layout.mcusPerRow / layout.interval);
    };
    const int height = std::min(layout.height, last * layout.mcuHeight) - first * layout.mcuHeight;
    // The header is copied from the file's first byte, so heightField is the same offset in the
    // stripe.
    QByteArray stripe(file.first(layout.scanStart).toByteArray());
    stripe[layout.heightField] = char(height >> 8);
    stripe[layout.heightField + 1] = char(height & 255);
    const int end = segmentAt(last);
    for (int segment = segmentAt(first), number = 0; segment < end; ++segment, ++number) {
        // Markers stand between segments only and must count 0 to 7 in turn from the stripe's
        // start, whatever numbers they had in the file.
        if (number > 0)
            stripe.append(char(0xFF)).append(char(0xD0 + (number - 1) % 8));
        stripe.append(layout.segments[size_t(segment)]);
    }
    return stripe.append(char(0xFF)).append(char(0xD9));
}

// Decodes the stripe's own rows [first, last) into the bitmap's rows, the overlap into scratch.
bool decodeStripe(QByteArrayView file, const ScanLayout &layout, int first, int last, int overlap, uchar *bits,
                  qsizetype bytesPerLine, const QSize &size, QImage::Format format)
{
    // The overlap must be a multiple of the restart unit, so that from and to still fall where a
    // segment starts.
    const int from = std::max(0, first - overlap), to = std::min(layout.mcuRows, last + overlap);
    JpegDecoder decoder(stripeFile(file, layout, from, to));
    if (!decoder.isValid() || decoder.outputFormat() != format || decoder.outputSize().width() != size.width())
        return false;
    const int skipped = (first - from) * layout.mcuHeight;
    if (skipped > 0) {
        // Rows come out in order, so the upper overlap has to be read before the stripe's own
        // rows. The lower overlap is in the stripe's data but is never read out.
        QImage scratch(size.width(), skipped, format);
        if (scratch.isNull() || decoder.readRows(scratch) != skipped)
            return false;
    }
    const int top = first * layout.mcuHeight;
    const int rows = std::min(size.height(), last * layout.mcuHeight) - top;
    // Wraps the shared bitmap's memory without copying, so the rows land in place.
    QImage own(bits + qsizetype(top) * bytesPerLine, size.width(), rows, bytesPerLine, format);
    return decoder.readRows(own) == rows && decoder.isValid();
}

}  // namespace

bool ParallelJpegDecoder::decodeInto(QByteArrayView file, QImage &bitmap, int threads)
{
    const auto layout = layoutOf(file);
    if (!layout || layout->height != bitmap.height())
        return false;
    // Stripes start where a restart segment starts a row of MCUs: every `unit` rows.
    const int unit = layout->interval / std::gcd(layout->interval, layout->mcusPerRow);
    const int units = layout->mcuRows / unit;
    const int stripes = std::min(threads, units);
    if (stripes < 2)
        return false;
    // Fetched once before the threads start, because bits() may detach the image and so move its
    // pixels.
    uchar *bits = bitmap.bits();
    const qsizetype bytesPerLine = bitmap.bytesPerLine();
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (int stripe = 0; stripe < stripes; ++stripe) {
        const int first = units * stripe / stripes * unit;
        // The last stripe also takes the rows left over by the division: 11 rows with unit 2 in
        // two stripes give 0 to 4 and 4 to 11.
        const int last = stripe + 1 == stripes ? layout->mcuRows : units * (stripe + 1) / stripes * unit;
        workers.emplace_back([&, first, last] {
            if (!decodeStripe(file, *layout, first, last, unit, bits, bytesPerLine, bitmap.size(), bitmap.format()))
                failed = true;
        });
    }
    // The workers hold references to locals of this function, so all are joined even when one has
    // failed.
    for (std::thread &worker : workers)
        worker.join();
    return !failed;
}

}  // namespace platform::imaging
