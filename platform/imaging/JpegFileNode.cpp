#include "platform/imaging/JpegFileNode.h"

#include "platform/imaging/Renderer.h"

namespace platform::imaging {

JpegFileNode::JpegFileNode(const QString &path, const QSize &size)
    : ImageNode(QRectF(0, 0, size.width(), size.height())), m_path(path), m_size(size) {}

Source JpegFileNode::render(Renderer &renderer, const QRect &region) const
{
    // The region counted in rows from the top, as the texture holds them.
    const QRect pixels(region.left(), m_size.height() - region.top() - region.height(), region.width(),
                       region.height());
    return renderer.jpegSource(m_path, pixels.intersected(QRect(QPoint(), m_size)));
}

}  // namespace platform::imaging
