#pragma once

namespace Tessarine {

class VXImageMenuItemView;

// Hears a click on a picture item of an image menu.
class VXImageMenuItemViewDelegate {
public:
    virtual ~VXImageMenuItemViewDelegate() = default;
    virtual void imageMenuItemViewClicked(VXImageMenuItemView *view) = 0;
};

}  // namespace Tessarine
