#pragma once

// The processor versions of the sRGB conversion kernels (sRGB2RGBAlpha, RGB2sRGBAlpha).
void addSRGBConversionFilterRoutines();

// The kernels' change of premultiplied working-space pixels in place: the transfer curve (its
// inverse toward linear light) on the colour before premultiplication, alpha kept.
void convertTransferCurve(float *pixels, int count, bool towardLinear);
