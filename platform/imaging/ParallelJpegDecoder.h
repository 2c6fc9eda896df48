#pragma once

#include <QByteArrayView>
#include <QImage>

namespace platform::imaging {

// A baseline JPEG whose scan is cut by restart markers, decoded in stripes of MCU rows on
// several threads. Each stripe is a JPEG of its own: the file's header with the stripe's
// height, the stripe's restart segments renumbered from the first, and an end marker. Stripes
// are decoded with a band of MCU rows of overlap above and below, which is thrown away, so that
// chroma upsampling sees the rows it sees in one pass: the pixels are those of one pass.
class ParallelJpegDecoder {
public:
    ParallelJpegDecoder() = delete;

    // Decodes the file into the bitmap, which has the file's full size and JpegDecoder's
    // output format. False, with the bitmap left to a serial decode, when the file is not one
    // interleaved baseline scan with restart markers at MCU row boundaries, is too short to
    // share out, or a stripe fails.
    static bool decodeInto(QByteArrayView file, QImage &bitmap, int threads);
};

}  // namespace platform::imaging
