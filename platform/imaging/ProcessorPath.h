#pragma once

#include <optional>

namespace platform::imaging {

// Whether the flat operations that have a processor version (the Gaussian blur, recipes of
// pictures read through flat maps and composited, see ProcessorScene, and whole recipes whose
// every step has one, see ProcessorEvaluation) run on the processor instead of the device. By default they do where the device is a software rasteriser,
// whose shader code runs on the same processor but samples every tap of every pixel anew;
// QUORVANTA_PROCESSOR_PATH=1 or 0 chooses either way, so that tests and benchmarks can run both.
// Read as a recipe is built, and as a render begins for the recipes drawn whole on the processor.
class ProcessorPath {
public:
    static bool inUse();
    // The answer where it is known without opening the device: where it is chosen, or the
    // machine has no GPU. None where only the device, once opened, can tell.
    static std::optional<bool> inUseWithoutOpeningDevice();
};

}  // namespace platform::imaging
