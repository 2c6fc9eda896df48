#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"

#include <functional>

namespace platform::imaging {

// A picture resampled by the three-lobed Lanczos window, across and then down, worked out on the
// processor (see ProcessorPath) with the weights of the device's two passes: each row, then each
// column, over every core, a band of output rows at a time, so that the many input rows of a
// shrinking tile are never held all at once. The weights depend only on where a pixel lies along
// the axis, so they are worked out once per tile instead of at every pixel.
// An input whose texels do not line up with working space's pixels goes to the device's passes
// instead: they read its texels nearest to each point, which the processor's copy would blend.
class ProcessorLanczosNode final : public ImageNode {
public:
    using DevicePasses = std::function<Image(const Image &input)>;
    // The extent is the input's scaled by `across` and `down`.
    ProcessorLanczosNode(const Image &input, double across, double down, const QRectF &extent, DevicePasses onDevice);

    Source render(Renderer &renderer, const QRect &region) const override;
    bool evaluable(ProcessorEvaluation &evaluation) const override;
    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override;
    bool writesEveryValue() const override { return true; }

private:
    // The input's pixels the region reads.
    QRect sourceOf(const QRect &region) const;

    Image m_input;
    double m_across;
    double m_down;
    DevicePasses m_onDevice;
};

}  // namespace platform::imaging
