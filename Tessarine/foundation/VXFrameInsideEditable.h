#pragma once

#include <QPointF>

namespace Tessarine {

// An item with content inside its frame (a picture in a frame) that the frame-editing overlay
// moves, scales and turns; angles in radians.
class VXFrameInsideEditable {
public:
    virtual ~VXFrameInsideEditable() = default;
    virtual QPointF insideOffset() const = 0;
    virtual void setInsideOffset(const QPointF& offset) = 0;
    virtual double insideScale() const = 0;
    virtual void setInsideScale(double scale) = 0;
    virtual double insideRotation() const = 0;
    virtual void setInsideRotation(double rotation) = 0;
    virtual bool allowsInsideEditing() const = 0;
};

} // namespace Tessarine
