#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/SymmetricTaps.h"

#include <functional>

namespace platform::imaging {

// A Gaussian blur worked out on the processor (see ProcessorPath) with the taps of the device's
// two passes: rows, then columns, each in bands over every core. The extent grows by ceil(3 sigma).
// An input of 8-bit sRGB texels goes to the device's passes instead: their linear reads blend
// two texels before decoding them, which a blur of decoded pixels cannot match. Those passes are
// made only then, so that nothing else holds the input: a render makes an input held twice
// whole, for every tile.
class ProcessorBlurNode final : public ImageNode {
public:
    using DevicePasses = std::function<Image(const Image &input)>;
    ProcessorBlurNode(const Image &input, double sigma, DevicePasses onDevice);

    Source render(Renderer &renderer, const QRect &region) const override;

private:
    Image m_input;
    SymmetricTaps m_taps;
    DevicePasses m_onDevice;
};

}  // namespace platform::imaging
