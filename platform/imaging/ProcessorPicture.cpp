#include "platform/imaging/ProcessorPicture.h"

namespace platform::imaging {

QImage ProcessorPicture::over(const QRect &pixels, QPoint *origin) const
{
    const QRect wanted = m_area ? pixels.intersected(*m_area) : pixels;
    std::lock_guard lock(m_mutex);
    if (wanted.isEmpty())
        return {};
    if (m_made.isNull() || !m_madeOver.contains(wanted)) {
        m_made = m_make(wanted);
        m_madeOver = wanted;
    }
    *origin = m_madeOver.topLeft();
    return m_made;
}

}  // namespace platform::imaging
