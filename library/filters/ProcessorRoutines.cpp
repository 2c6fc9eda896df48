/*
 * Registers all three groups of processor kernels behind one flag.
 */
#include "library/filters/ProcessorRoutines.h"

#include "library/filters/BlendAndColourRoutines.h"
#include "library/filters/FrameShadowAndPlacementRoutines.h"
#include "library/filters/MaskBorderAndColourRoutines.h"

#include <mutex>

void addProcessorRoutines()
{
    static std::once_flag added;
    // Concurrent callers wait here until the first has finished registering.
    std::call_once(added, [] {
        addBlendAndColourRoutines();
        addFrameShadowAndPlacementRoutines();
        addMaskBorderAndColourRoutines();
    });
}
