#include "library/effects/LibraryFilters.h"

#include "library/effects/VXAdjustableBlendFilter.h"
#include "library/effects/VXAffineTransformFilter.h"
#include "library/effects/VXArtisticExtend.h"
#include "library/effects/VXBlendWithMaskFilter.h"
#include "library/effects/VXBlurCompositionFilter.h"
#include "library/effects/VXColorMultiplyFilter.h"
#include "library/effects/VXCombineFilter.h"
#include "library/effects/VXCombineMaskFilter.h"
#include "library/effects/VXDimmedBWFilter.h"
#include "library/effects/VXGaussianBlurFilter.h"
#include "library/effects/VXGradientMapFilter.h"
#include "library/effects/VXGradientMultiplyFilter.h"
#include "library/effects/VXImageOverlayFilter.h"
#include "library/effects/VXInpaintingFilter.h"
#include "library/effects/VXKeepColorFilter.h"
#include "library/effects/VXMaskImageFilter.h"
#include "library/effects/VXPictureFrameFilter.h"
#include "library/effects/VXPictureShadowFilter.h"
#include "library/effects/VXReflectionFilter.h"
#include "library/effects/VXReplaceColorFilter.h"
#include "library/effects/VXRotateColorFilter.h"
#include "library/effects/VXSRGBConversionFilter.h"
#include "library/effects/VXShapedBorderFilter.h"
#include "library/effects/VXSimpleShadowFilter.h"
#include "library/effects/VXTexturedFrameFilter.h"
#include "library/effects/VXTexturizeFilter.h"
#include "library/effects/VXWatermarkFilter.h"

#include <mutex>

void registerLibraryFilters()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        VXAdjustableBlendFilter::registerClassOnce();
        VXAffineTransformFilter::registerClassOnce();
        VXArtisticExtend::registerClassOnce();
        VXBlendWithMaskFilter::registerClassOnce();
        VXColorMultiplyFilter::registerClassOnce();
        VXCombineFilter::registerClassOnce();
        VXCombineMaskFilter::registerClassOnce();
        VXDimmedBWFilter::registerClassOnce();
        VXGaussianBlurFilter::registerClassOnce();
        VXGradientMapFilter::registerClassOnce();
        VXGradientMultiplyFilter::registerClassOnce();
        VXImageOverlayFilter::registerClassOnce();
        VXKeepColorFilter::registerClassOnce();
        VXMaskImageFilter::registerClassOnce();
        VXPictureFrameFilter::registerClassOnce();
        VXPictureShadowFilter::registerClassOnce();
        VXReflectionFilter::registerClassOnce();
        VXReplaceColorFilter::registerClassOnce();
        VXRotateColorFilter::registerClassOnce();
        VXSRGBConversionFilter::registerClassOnce();
        VXSimpleShadowFilter::registerClassOnce();
        VXTexturizeFilter::registerClassOnce();
        VXTexturedFrameFilter::registerClassOnce();
        VXShapedBorderFilter::registerClassOnce();
        VXBlurCompositionFilter::registerClassOnce();
        VXInpaintingFilter::registerClassOnce();
        VXWatermarkFilter::registerClassOnce();
    });
}
