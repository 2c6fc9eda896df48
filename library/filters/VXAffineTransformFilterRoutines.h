#pragma once

// Makes the processor version of the affine transform's routine (placeInRectangle) known under
// its text's name, "VXAffineTransformFilter".
void addAffineTransformFilterRoutines();
