/*
 * Places a bitmap's pixels in LargeMemory when they are many enough, and otherwise leaves the
 * allocation to QImage.
 */
#include "platform/imaging/LargeBitmap.h"

#include "platform/imaging/LargeMemory.h"

#include <limits>

namespace platform::imaging {

QImage largeBitmap(const QSize &size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage's own row length: whole 32-bit words.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    const qsizetype length = bytesPerLine * size.height();
    // The empty test comes first because a negative length cast to size_t would look huge.
    if (size.isEmpty() || size_t(length) < LargeMemory::largeBytes || bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    auto *memory = new LargeMemory(size_t(length));
    if (!memory->data()) {
        delete memory;
        return QImage(size, format);
    }
    // QImage does not own a buffer passed to it, so the cleanup function deletes the LargeMemory
    // when the last image sharing the pixels goes.
    return QImage(
        static_cast<uchar *>(memory->data()), size.width(), size.height(), bytesPerLine, format,
        [](void *info) { delete static_cast<LargeMemory *>(info); }, memory);
}

}  // namespace platform::imaging
