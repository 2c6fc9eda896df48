#pragma once

#include <QPointF>

namespace Tessarine {

class VXFrameEditView;

// Snapping of the inside content, adopted by a frame edit view's delegate in addition.
class VXFrameEditInsideSnapDelegate {
public:
    virtual ~VXFrameEditInsideSnapDelegate() = default;
    virtual QPointF frameEditViewSnapInsideOffset(VXFrameEditView& view, const QPointF& offset, double tolerance) = 0;
    virtual double frameEditViewSnapInsideScale(VXFrameEditView& view, double scale, double tolerance) = 0;
};

} // namespace Tessarine
