#pragma once

// The processor versions of the inpainting kernels (bwMask, laplaceSmooth, multiply, divide).
void addInpaintingFilterRoutines();
