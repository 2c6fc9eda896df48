#pragma once

#include <QImage>

#include <algorithm>

namespace applicationtest {

// The horizontal middle of what is drawn (not transparent) in the picture, as a share of its
// width; -1 when nothing is drawn.
inline double inkCentre(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int first = argb.width(), last = -1;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last < 0 ? -1 : (first + last) / 2.0 / argb.width();
}

}  // namespace applicationtest
