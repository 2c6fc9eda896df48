#pragma once

// The processor versions of the shaped border's kernels (pixelRing4, pixelRing16, pixelRing32,
// maskByCuttingImage, innerMultiply).
void addShapedBorderFilterRoutines();
