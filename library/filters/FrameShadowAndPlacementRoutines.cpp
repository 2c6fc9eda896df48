#include "library/filters/FrameShadowAndPlacementRoutines.h"

#include "library/filters/VXAffineTransformFilterRoutines.h"
#include "library/filters/VXReflectionFilterRoutines.h"
#include "library/filters/VXSimpleShadowFilterRoutines.h"
#include "library/filters/VXTexturedFrameFilterRoutines.h"
#include "library/filters/VXTexturizeFilterRoutines.h"

void addFrameShadowAndPlacementRoutines()
{
    addTexturizeFilterRoutines();
    addTexturedFrameFilterRoutines();
    addReflectionFilterRoutines();
    addSimpleShadowFilterRoutines();
    addAffineTransformFilterRoutines();
}
