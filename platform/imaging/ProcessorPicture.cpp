#include "platform/imaging/ProcessorPicture.h"

namespace platform::imaging {

QImage ProcessorPicture::over(const QRect &pixels, QPoint *origin) const
{
    std::lock_guard lock(m_mutex);
    if (m_made.isNull() || !m_madeOver.contains(pixels)) {
        // Asked for part of it, as a scene drawn in strips asks, a large picture is made a band of
        // several such parts at a time, on down the rows the strips that follow read, and a small
        // one whole; what was made before is let go first.
        QRect band = pixels;
        band.setHeight(pixels.height() * bandParts);
        if (m_area)
            band = qint64(m_area->width()) * m_area->height() <= wholeArea ? *m_area : band.intersected(*m_area);
        m_made = QImage();
        m_made = m_make(band.united(pixels));
        m_madeOver = band.united(pixels);
    }
    *origin = m_madeOver.topLeft();
    return m_made;
}

}  // namespace platform::imaging
