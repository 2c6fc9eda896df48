#pragma once

#include "platform/appkit/Image.h"

#include <optional>

namespace platform::appkit {
class Pasteboard;
}

namespace Tessarine {

class VXImageDropView;

// Decides whether a drag may be dropped on an image drop view and makes the image it shows.
class VXImageDropViewDelegate {
public:
    virtual ~VXImageDropViewDelegate() = default;
    virtual bool imageDropViewCanDrop(VXImageDropView *view, platform::appkit::Pasteboard &pasteboard) = 0;
    // None when the pasteboard gives no image.
    virtual std::optional<platform::appkit::Image> imageDropViewDrop(VXImageDropView *view,
                                                                     platform::appkit::Pasteboard &pasteboard) = 0;
};

}  // namespace Tessarine
