#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/SymmetricTaps.h"

namespace platform::imaging {

// A Gaussian blur worked out on the processor (see ProcessorPath) with the taps of the device's
// two passes: rows, then columns, each in bands over every core. The extent grows by ceil(3 sigma).
// An input of 8-bit sRGB texels goes to the device's passes instead: their linear reads blend
// two texels before decoding them, which a blur of decoded pixels cannot match.
class ProcessorBlurNode final : public ImageNode {
public:
    ProcessorBlurNode(const Image &input, double sigma, Image onDevice);

    Source render(Renderer &renderer, const QRect &region) const override;

private:
    Image m_input;
    SymmetricTaps m_taps;
    Image m_onDevice;
};

}  // namespace platform::imaging
