#pragma once

#include <QRectF>

namespace Tessarine {

// An item whose frame the frame-editing overlay reads and replaces.
class VXFrameEditable {
public:
    virtual ~VXFrameEditable() = default;
    virtual QRectF editFrame() const = 0;
    virtual void setEditFrame(const QRectF& frame) = 0;
};

} // namespace Tessarine
