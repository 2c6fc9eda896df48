#include "platform/imaging/LargeBitmap.h"

#include <limits>

#include <sys/mman.h>

namespace platform::imaging {

namespace {

// Below this the bitmap would hold a few large pages at most: not worth a mapping of its own.
constexpr qsizetype largeBytes = qsizetype(8) << 20;

struct Mapping {
    void *address;
    size_t length;
};

}  // namespace

QImage largeBitmap(const QSize &size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // QImage's own row length: whole 32-bit words.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    const qsizetype length = bytesPerLine * size.height();
    if (size.isEmpty() || length < largeBytes || bytesPerLine > std::numeric_limits<int>::max())
        return QImage(size, format);
    void *address = mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return QImage(size, format);
    madvise(address, size_t(length), MADV_HUGEPAGE);
    auto *mapping = new Mapping{address, size_t(length)};
    return QImage(
        static_cast<uchar *>(address), size.width(), size.height(), bytesPerLine, format,
        [](void *info) {
            auto *mapping = static_cast<Mapping *>(info);
            munmap(mapping->address, mapping->length);
            delete mapping;
        },
        mapping);
}

}  // namespace platform::imaging
