#pragma once

#include "platform/imaging/FilterRegistry.h"

#include <functional>

// The engine's built-in filters, by the names stored documents use, with their inputs and the
// extent each gives (ROI and extent model in Extent.h):
//
//   "CIAffineTransform"         inputImage, inputTransform          bounds of the transformed extent
//   "CIAffineClamp"             inputImage, inputTransform          infinite: edges extended, then transformed
//   "CIAffineTile"              inputImage, inputTransform          infinite: extent repeated, then transformed
//   "CIGaussianBlur"            inputImage, inputRadius (= sigma)   extent grown by ceil(3 sigma)
//   "CIMotionBlur"              inputImage, inputRadius, inputAngle extent grown by the radius along the angle
//   "CISourceOverCompositing"   inputImage, inputBackgroundImage    union of the two extents
//   "CIConstantColorGenerator"  inputColor                          infinite
//   "CIColorInvert"             inputImage                          the input's extent
//   "CIBlendWithMask"           inputImage, inputBackgroundImage, inputMaskImage
//                                                                   background ∪ (image ∩ mask)
//   "CIDisplacementDistortion"  inputImage, inputDisplacementImage, inputScale
//                                                                   the image's grown by scale / 2
//   "CIRandomGenerator"         (none)                              infinite
//   "CIAreaAverage"             inputImage, inputExtent             1 x 1 at the extent's whole-pixel origin
//   "CILanczosScaleTransform"   inputImage, inputScale, inputAspectRatio
//                                                                   the extent scaled by (scale × ratio, scale)
//   "CIUnsharpMask"             inputImage, inputRadius, inputIntensity   the input's extent
//   "CIExposureAdjust"          inputImage, inputEV                 the input's extent
//   "CIMorphologyMaximum"       inputImage, inputRadius             extent grown by ceil(radius)
//
// A filter whose image inputs are missing gives no image; only the background of
// "CIBlendWithMask" may be left out (transparent).
namespace platform::imaging {

void registerBuiltinFilters(const std::function<void(const QString &, FilterRegistry::Factory)> &add);

}  // namespace platform::imaging
