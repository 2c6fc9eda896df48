/*
 * Gathers the registration of one group of processor kernels into a single call, which
 * addProcessorRoutines() makes inside its once-only block.
 */
#include "library/filters/MaskBorderAndColourRoutines.h"

#include "library/filters/VXBlurCompositionFilterRoutines.h"
#include "library/filters/VXInpaintingFilterRoutines.h"
#include "library/filters/VXKeepColorFilterRoutines.h"
#include "library/filters/VXMaskImageFilterRoutines.h"
#include "library/filters/VXReplaceColorFilterRoutines.h"
#include "library/filters/VXRotateColorFilterRoutines.h"
#include "library/filters/VXSRGBConversionFilterRoutines.h"
#include "library/filters/VXShapedBorderFilterRoutines.h"

// Keeps no record of having run; the caller's once flag does that. A further kernel of this group
// needs its own call here.
void addMaskBorderAndColourRoutines()
{
    addMaskImageFilterRoutines();
    addShapedBorderFilterRoutines();
    addInpaintingFilterRoutines();
    addBlurCompositionFilterRoutines();
    addSRGBConversionFilterRoutines();
    addKeepColorFilterRoutines();
    addReplaceColorFilterRoutines();
    addRotateColorFilterRoutines();
}
