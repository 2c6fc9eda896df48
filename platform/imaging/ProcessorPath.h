#pragma once

namespace platform::imaging {

// Whether the flat operations that have a processor version (the Gaussian blur) run on the
// processor instead of the device. By default they do where the device is a software rasteriser,
// whose shader code runs on the same processor but samples every tap of every pixel anew;
// QUORVANTA_PROCESSOR_PATH=1 or 0 chooses either way, so that tests and benchmarks can run both.
// Read as a recipe is built, not per render.
class ProcessorPath {
public:
    static bool inUse();
};

}  // namespace platform::imaging
