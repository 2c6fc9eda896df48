#pragma once

#include <QRectF>

namespace Tessarine {

// An item whose frame the frame-editing overlay reads and replaces.
class VXFrameEditable {
public:
    virtual ~VXFrameEditable() = default;
    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame) = 0;
};

} // namespace Tessarine
