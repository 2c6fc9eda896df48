#pragma once

// The processor versions of the blend, mask, combine, overlay and colour kernels, each set
// made known under its kernel text's name (see platform::imaging::ProcessorKernels).
void addAdjustableBlendFilterRoutines();
void addBlendWithMaskFilterRoutines();
void addCombineFilterRoutines();
void addCombineMaskFilterRoutines();
void addImageOverlayFilterRoutines();
void addColorMultiplyFilterRoutines();
void addDimmedBWFilterRoutines();
void addGradientMapFilterRoutines();
void addGradientMultiplyFilterRoutines();

// All of the above.
void addBlendAndColourRoutines();
