#pragma once

#include "platform/imaging/Image.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

namespace platform::imaging {

// Renders image recipes. Any thread may render at any time, also several at once: each thread
// renders on its own GL context (see platform::gpu::Device). Rectangles are in working space
// (y up); a fractional rectangle renders every pixel it touches. Large renders go tile by tile,
// so their GL memory stays bounded.
class Context {
public:
    Context() = default;

    // The most bytes one bitmap rendered whole may take (an 11585-pixel square of 8-bit pixels):
    // a larger render is refused, with a warning, instead of being allocated. Files are written
    // in strips and are not bound by it.
    static constexpr qint64 largestBitmapBytes = qint64(512) << 20;
    // Whether a bitmap of the size and bytes per pixel stays within that bound.
    static bool withinBitmapBound(QSizeF size, int bytesPerPixel);

    // 8-bit premultiplied sRGB (ARGB32_Premultiplied, sRGB colour space), the rectangle's top row
    // first; a null QImage (with a warning) when there is no device or the rectangle is empty,
    // endless or beyond the bound.
    QImage render(const Image &image, const QRectF &rect) const;
    // Working-space pixels (linear sRGB, premultiplied RGBA float), top row first.
    QImage renderFloat(const Image &image, const QRectF &rect) const;
    // Renders and writes the file; the format follows the file name when empty. TIFF and JPEG
    // files are rendered and written a strip at a time, so that the whole image is never in
    // memory; other formats go through Qt's image writers. False (with a warning) when nothing
    // could be written, or when one strip would be beyond the bound (no file is made then). A JPEG file carries `exifSegment` (ImageMetadata::exifSegment) when one
    // is given. `stripWritten`, when given, hears after each strip the share of the rows written
    // so far; its false answer stops the writing, which then answers false without a warning.
    using StripWritten = std::function<bool(double shareWritten)>;
    bool write(const Image &image, const QRectF &rect, const QString &path, const QByteArray &format = {},
               const QByteArray &exifSegment = {}, const StripWritten &stripWritten = {}) const;
};

}  // namespace platform::imaging
