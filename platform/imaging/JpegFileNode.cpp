#include "platform/imaging/JpegFileNode.h"

#include "platform/imaging/Renderer.h"

namespace platform::imaging {

JpegFileNode::JpegFileNode(const QString &path, const QSize &size)
    : ImageNode(QRectF(0, 0, size.width(), size.height())), m_path(path), m_size(size) {}

Source JpegFileNode::render(Renderer &renderer, const QRect &region) const
{
    return renderer.jpegSource(m_path, pictureRows(region, m_size));
}

}  // namespace platform::imaging
