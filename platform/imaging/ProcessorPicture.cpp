#include "platform/imaging/ProcessorPicture.h"

#include <algorithm>

namespace platform::imaging {

QImage ProcessorPicture::over(const QRect &pixels, QPoint *origin) const
{
    std::lock_guard lock(m_mutex);
    if (m_made.isNull() || !m_madeOver.contains(pixels)) {
        // Asked for part of it, as a scene drawn in strips or tiles asks, a large picture is made a
        // band of several such parts at a time, on down the rows the strips that follow read, and
        // a small one whole; what was made before is let go first. The band spans the area's
        // width, so that the tiles beside the one asking find their pixels in it too, and holds
        // no more pixels than `bandParts` such parts.
        QRect band = pixels;
        band.setHeight(pixels.height() * bandParts);
        if (m_area && qint64(m_area->width()) * m_area->height() <= wholeArea) {
            band = *m_area;
        } else if (m_area) {
            const qint64 rows = qint64(pixels.width()) * pixels.height() * bandParts / std::max(1, m_area->width());
            band = QRect(m_area->left(), pixels.top(), m_area->width(), int(std::max<qint64>(pixels.height(), rows)))
                       .intersected(*m_area);
        }
        m_made = QImage();
        m_made = m_make(band.united(pixels));
        m_madeOver = band.united(pixels);
    }
    *origin = m_madeOver.topLeft();
    return m_made;
}

}  // namespace platform::imaging
