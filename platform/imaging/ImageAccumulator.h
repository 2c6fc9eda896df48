#pragma once

#include "platform/imaging/Image.h"

#include <QImage>
#include <QRect>

#include <mutex>

namespace platform::imaging {

// Pixels over a fixed extent that images are rendered into, read back as an image; lets a
// chain be computed once and reused, or results be built up step by step. Safe to use from
// several threads.
class ImageAccumulator {
public:
    enum class Format {
        RGBAFloat,   // working-space float pixels
        ARGB8,       // 8-bit premultiplied sRGB
    };

    // The extent's whole pixels, transparent at first.
    ImageAccumulator(const QRectF &extent, Format format);

    QRectF extent() const { return m_extent; }
    Format format() const { return m_format; }

    // The pixels so far, placed at the extent.
    Image image() const;
    // Replaces every pixel by the image's.
    void setImage(const Image &image);
    // Replaces the pixels within the rectangle (working space) by the image's.
    void setImage(const Image &image, const QRectF &dirtyRect);
    void clear();

private:
    QRect m_extent;
    Format m_format;
    mutable std::mutex m_mutex;
    QImage m_pixels;
};

}  // namespace platform::imaging
