#pragma once

class QImage;

namespace platform::animation {

// Softens a shadow image (premultiplied ARGB32) in place: three box blurs in a row, close to a
// Gaussian of the given standard deviation. Below half a pixel nothing changes.
void blurShadow(QImage &image, double sigma);

}  // namespace platform::animation
