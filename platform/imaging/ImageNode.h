#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

namespace platform::imaging {

class ProcessorScene;
class Renderer;
struct Source;

// One step of an image recipe. Immutable once made; render() is called on the rendering
// thread with the region it must deliver (see Extent.h for what each step asks of its inputs).
class ImageNode {
public:
    explicit ImageNode(const QRectF &extent) : m_extent(extent) {}
    virtual ~ImageNode() = default;

    QRectF extent() const { return m_extent; }
    virtual Source render(Renderer &renderer, const QRect &region) const = 0;
    // Adds the node's pixels over what the scene holds, where every step of it has a processor
    // version; false where one has none.
    virtual bool addLayers(ProcessorScene &) const { return false; }

private:
    QRectF m_extent;
};

// A region of working space (y up) as the rows of a picture `size` high count it, from the top,
// cut to the picture.
inline QRect pictureRows(const QRect &region, const QSize &size)
{
    return QRect(region.left(), size.height() - region.top() - region.height(), region.width(), region.height())
        .intersected(QRect(QPoint(), size));
}

}  // namespace platform::imaging
