#include "platform/imaging/ProcessorPicture.h"

namespace platform::imaging {

QImage ProcessorPicture::over(const QRect &pixels, QPoint *origin) const
{
    std::lock_guard lock(m_mutex);
    if (m_made.isNull() || !m_madeOver.contains(pixels)) {
        m_made = m_make(pixels);
        m_madeOver = pixels;
    }
    *origin = m_madeOver.topLeft();
    return m_made;
}

}  // namespace platform::imaging
