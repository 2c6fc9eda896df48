#include "platform/animation/ShownPicture.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {

double ShownPicture::largestScale(const QTransform &sourceToDevice, const QRectF &sourceRect)
{
    const QTransform &m = sourceToDevice;
    double largest = 0;
    // A projective map enlarges most at a corner of a flat picture.
    for (const QPointF corner : {sourceRect.topLeft(), sourceRect.topRight(), sourceRect.bottomRight(), sourceRect.bottomLeft()}) {
        const double w = m.m13() * corner.x() + m.m23() * corner.y() + m.m33();
        if (w <= 1e-9)
            return 0;
        const QPointF at = m.map(corner);
        // The derivatives of the projected point along the source's x and y.
        const double a = (m.m11() - at.x() * m.m13()) / w, b = (m.m21() - at.x() * m.m23()) / w;
        const double c = (m.m12() - at.y() * m.m13()) / w, d = (m.m22() - at.y() * m.m23()) / w;
        // The larger singular value of [a b; c d].
        const double sum = a * a + b * b + c * c + d * d, determinant = a * d - b * c;
        const double singular = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * determinant * determinant))) / 2);
        largest = std::max(largest, singular);
    }
    return largest;
}

const QImage &ShownPicture::picture(const QImage &contents, double largestScale)
{
    int level = 0;
    if (largestScale > 0) {
        // The smaller picture still holds a texel for every pixel shown, and at least one pixel.
        const int smallerSide = std::min(contents.width(), contents.height());
        while (largestScale * double(1 << (level + 1)) <= 1 && (smallerSide >> (level + 1)) > 0 && level < 16)
            ++level;
    }
    if (level == 0) {
        clear();
        return contents;
    }
    if (m_contentsKey == contents.cacheKey() && m_level == level)
        return m_picture;
    const double shrink = 1.0 / double(1 << level);
    const QSize size(std::max(1, int(std::ceil(contents.width() * shrink))), std::max(1, int(std::ceil(contents.height() * shrink))));
    m_picture = contents.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_contentsKey = contents.cacheKey();
    m_level = level;
    return m_picture;
}

}  // namespace platform::animation
