#pragma once

namespace Tessarine {

class VXColorDragView;

// Hears the phases of a drag on a grip (VXColorDragView::Phase as an integer).
class VXColorDragViewDelegate {
public:
    virtual ~VXColorDragViewDelegate() = default;
    virtual void drag(VXColorDragView *grip, int phase) = 0;
};

}  // namespace Tessarine
