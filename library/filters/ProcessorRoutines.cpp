#include "library/filters/ProcessorRoutines.h"

#include "library/filters/FrameShadowAndPlacementRoutines.h"

#include <mutex>

void addProcessorRoutines()
{
    static std::once_flag added;
    std::call_once(added, [] {
        addFrameShadowAndPlacementRoutines();
    });
}
