#pragma once

namespace Tessarine {

class VXHoverColorView;

// Told whenever a hover colour view's hovered state is assigned.
class VXHoverColorViewDelegate {
public:
    virtual ~VXHoverColorViewDelegate() = default;
    virtual void hoverView(VXHoverColorView *view, bool isHovered) = 0;
};

}  // namespace Tessarine
