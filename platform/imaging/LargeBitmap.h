#pragma once

#include <QImage>
#include <QSize>

namespace platform::imaging {

// A bitmap of the size and format in LargeMemory, for decoding and rendering into fresh memory.
// Small bitmaps, and any the large mapping fails for, are plain QImages; a null image when there
// is no memory.
QImage largeBitmap(const QSize &size, QImage::Format format);

}  // namespace platform::imaging
