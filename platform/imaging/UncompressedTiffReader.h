#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform::imaging {

// Reads the plainest TIFF files, uncompressed 8-bit RGB in strips (what a scanner or a batch
// tool writes for exchange), straight from the file into the bitmap, band by band on
// every processor: the same RGB32 pixels Qt's reader gives, without its single-threaded
// conversion through a whole-image buffer. Safe on any thread.
class UncompressedTiffReader {
public:
    UncompressedTiffReader() = delete;

    // None when the file is not a TIFF of that kind, or anything in it is out of the ordinary
    // (a colour profile, an orientation, strips that do not hold their rows): any other file is
    // for Qt's reader. A null image when there is no memory for the bitmap.
    static std::optional<QImage> read(const QString &path, qint64 maximumPixelCount);
};

}  // namespace platform::imaging
