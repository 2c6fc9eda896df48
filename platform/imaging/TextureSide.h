#pragma once

#include <QSize>

namespace platform::imaging {

// Whether the device takes a picture of the size as one texture, as it reads every bitmap.
bool fitsOneTexture(const QSize &size);

// The longest side of one texture on the device; 0 when there is no device.
int largestTextureSide();

}  // namespace platform::imaging
