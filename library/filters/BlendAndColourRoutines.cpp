#include "library/filters/BlendAndColourRoutines.h"

void addBlendAndColourRoutines()
{
    addAdjustableBlendFilterRoutines();
    addBlendWithMaskFilterRoutines();
    addCombineFilterRoutines();
    addCombineMaskFilterRoutines();
    addImageOverlayFilterRoutines();
    addColorMultiplyFilterRoutines();
    addDimmedBWFilterRoutines();
    addGradientMapFilterRoutines();
    addGradientMultiplyFilterRoutines();
}
