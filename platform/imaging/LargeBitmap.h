#pragma once

#include <QImage>
#include <QSize>

namespace platform::imaging {

// A bitmap of the size and format whose memory the kernel may map in large (2 MB) pages. A
// 24-megapixel bitmap is then first touched in some fifty page faults instead of twenty-four
// thousand, which decoding and rendering into fresh memory otherwise spend much of their time
// on. Small bitmaps, and any the large mapping fails for, are plain QImages; a null image when
// there is no memory.
QImage largeBitmap(const QSize &size, QImage::Format format);

}  // namespace platform::imaging
