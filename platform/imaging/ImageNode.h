#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

namespace platform::imaging {

class ProcessorEvaluation;
class ProcessorScene;
class Renderer;
struct ProcessorReadStep;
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
    // Whether the node has a processor version, and each of its inputs one as the evaluation
    // answers (see ProcessorEvaluation).
    virtual bool evaluable(ProcessorEvaluation &) const { return false; }
    // The node's pixels over the region, worked out on the processor from its inputs' pixels
    // that the evaluation gives: premultiplied working-space RGBA floats, rows from the lowest,
    // into `out`, which holds the region's pixels transparent unless writesEveryValue(). False
    // where they could not be made.
    virtual bool evaluate(ProcessorEvaluation &, const QRect &, float *) const { return false; }
    // Whether evaluate() writes every value of the region: then `out` is not cleared first.
    virtual bool writesEveryValue() const { return false; }
    // Where the device makes no pass for the node but reads through it (see ProcessorRead): what
    // a read of it over the region reads. False otherwise.
    virtual bool readsThrough(const QRect &, ProcessorReadStep &) const { return false; }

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
