#pragma once

namespace Tessarine {

class VXSegmentedFlow;

// Decides what the clicks on a segmented flow do.
class VXSegmentedFlowDelegate {
public:
    virtual ~VXSegmentedFlowDelegate() = default;
    // A single click on an enabled segment that is not active.
    virtual void segmentedFlowDidSelectSegment(VXSegmentedFlow *flow, int segment) = 0;
    // Asked while the pointer is over a segment: true shows the delete button under it.
    virtual bool segmentedFlowCanDeleteSegment(VXSegmentedFlow *flow, int segment) = 0;
    // A single click on the delete button.
    virtual void segmentedFlowDeleteSegment(VXSegmentedFlow *flow, int segment) = 0;
};

}  // namespace Tessarine
