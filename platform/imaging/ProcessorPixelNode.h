#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/PixelChanges.h"

#include <functional>
#include <optional>

namespace platform::imaging {

// A kernel's output that reads its one input only at each pixel's own place (a change of colour),
// which a stage the processor runs over it (see ProcessorBlurNode) makes itself as it reads the
// input, with the other such changes under it, where the processor path is in use (see
// PixelChanges). Rendered on its own, it is the kernel's pass on the device.
class ProcessorPixelNode final : public ImageNode {
public:
    using OnDevice = std::function<Image(const Image &input)>;

    // The kernel's output `onDevice` makes of the input, as it is where the processor path is not
    // in use; otherwise one the work may make on the processor, transparent outside the kernel's
    // domain where it has one.
    static Image of(const Image &input, OnDevice onDevice, PixelChanges::Work work, const std::optional<QRectF> &domain = {});
    // The changes of colour the image makes, and those under it, from the first on; and the image
    // they read (the image itself where it makes none).
    static PixelChanges changesOf(const Image &image, Image *input);

    ProcessorPixelNode(const Image &input, const QRectF &extent, OnDevice onDevice, PixelChanges::Work work,
                       const std::optional<QRectF> &domain);

    Source render(Renderer &renderer, const QRect &region) const override;
    bool evaluable(ProcessorEvaluation &evaluation) const override;
    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override;

private:
    Image m_input;
    // Made anew when asked rather than kept: held twice, the input would be kept whole by a render.
    OnDevice m_onDevice;
    PixelChanges::Work m_work;
    std::optional<QRectF> m_domain;
};

}  // namespace platform::imaging
