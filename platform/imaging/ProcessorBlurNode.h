#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/SymmetricTaps.h"

#include <functional>
#include <memory>

namespace platform::imaging {

class ProcessorHalving;

// A Gaussian blur worked out on the processor (see ProcessorPath) with the taps of the device's
// two passes: rows, then columns, each in bands over every core. The extent grows by ceil(3 sigma).
// An input of 8-bit sRGB texels goes to the device's passes instead: their linear reads blend
// two texels before decoding them, which a blur of decoded pixels cannot match. Those passes are
// made only then, so that nothing else holds the input: a render makes an input held twice
// whole, for every tile.
// A blur of a picture halved for it is also a layer of a processor scene: the processor halves
// the picture itself, blurs it and keeps the result as a picture the scene reads, with no pass.
class ProcessorBlurNode final : public ImageNode {
public:
    using DevicePasses = std::function<Image(const Image &input)>;
    // What the input is the device's halving of, and how many times smaller; none: factor 1. Only
    // the picture's processor scene is kept, so that the blur holds its input once.
    struct Halving {
        Image picture;
        int factor = 1;
    };
    ProcessorBlurNode(const Image &input, double sigma, DevicePasses onDevice, const Halving &halving);

    Source render(Renderer &renderer, const QRect &region) const override;
    bool addLayers(ProcessorScene &scene) const override;
    // Not where the device's passes would read 8-bit sRGB texels (see above).
    bool evaluable(ProcessorEvaluation &evaluation) const override;
    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override;
    bool writesEveryValue() const override { return true; }

private:
    // The region's pixels blurred by the taps from those over `from` (the region and the taps'
    // reach on every side), both a row after another in the same order; `across` holds the
    // rows blurred along, the region's width for each row read.
    static void blur(const SymmetricTaps &taps, const float *pixels, const QRect &from, const QRect &region, float *made,
                     float *across);

    Image m_input;
    SymmetricTaps m_taps;
    DevicePasses m_onDevice;
    // None where the processor does not halve the picture as the device does.
    std::shared_ptr<const ProcessorHalving> m_halving;
};

}  // namespace platform::imaging
