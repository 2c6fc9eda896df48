#pragma once

// The processor versions of the mask kernels (maskColor, maskImage, maskImageAlpha and their
// inverted forms).
void addMaskImageFilterRoutines();
