#include "library/effects/LibraryFilters.h"

#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/compositing/VXArtisticExtend.h"
#include "library/compositing/VXBlendWithMaskFilter.h"
#include "library/compositing/VXBlurCompositionFilter.h"
#include "library/compositing/VXCombineFilter.h"
#include "library/compositing/VXCombineMaskFilter.h"
#include "library/compositing/VXImageOverlayFilter.h"
#include "library/compositing/VXMaskImageFilter.h"
#include "library/compositing/VXPictureFrameFilter.h"
#include "library/compositing/VXPictureShadowFilter.h"
#include "library/compositing/VXReflectionFilter.h"
#include "library/compositing/VXSimpleShadowFilter.h"
#include "library/compositing/VXWatermarkFilter.h"
#include "library/filters/VXAffineTransformFilter.h"
#include "library/filters/VXColorMultiplyFilter.h"
#include "library/filters/VXDimmedBWFilter.h"
#include "library/filters/VXGaussianBlurFilter.h"
#include "library/filters/VXGradientMapFilter.h"
#include "library/filters/VXGradientMultiplyFilter.h"
#include "library/filters/VXInpaintingFilter.h"
#include "library/filters/VXKeepColorFilter.h"
#include "library/filters/VXReplaceColorFilter.h"
#include "library/filters/VXRotateColorFilter.h"
#include "library/filters/VXSRGBConversionFilter.h"
#include "library/frames/VXShapedBorderFilter.h"
#include "library/frames/VXTexturedFrameFilter.h"
#include "library/frames/VXTexturizeFilter.h"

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
