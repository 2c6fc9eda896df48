#pragma once

#include "library/filters/VXFilter.h"

// Shows the input image where the mask is set and the background elsewhere, over the union of
// the three extents; the mask's luminance is the share of the input image. Without any one of
// the three images the input image is the output, unchanged.
class VXBlendWithMaskFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXBlendWithMaskFilter");
    static void registerClassOnce();

    VXBlendWithMaskFilter();

    platform::imaging::Image outputImage() const override;
};
