#pragma once

#include "platform/appkit/Event.h"

namespace Tessarine {

class VXFrameEditView;

// The document actions a frame edit view asks its host to perform.
class VXFrameEditActionDelegate {
public:
    virtual ~VXFrameEditActionDelegate() = default;
    // True when the host takes the drag of the content out of the frame over.
    virtual bool frameEditViewDragContentOut(VXFrameEditView& view, const platform::appkit::Event& event) = 0;
    virtual void frameEditViewDidDoubleClick(VXFrameEditView& view) = 0;
    virtual bool frameEditViewCanDuplicate(VXFrameEditView& view) = 0;
    virtual void frameEditViewDuplicate(VXFrameEditView& view) = 0;
    virtual void frameEditViewDelete(VXFrameEditView& view) = 0;
};

} // namespace Tessarine
