#pragma once

// Makes the processor versions of the mask, shaped border, inpainting, blur composition and
// colour kernels known.
void addMaskBorderAndColourRoutines();
