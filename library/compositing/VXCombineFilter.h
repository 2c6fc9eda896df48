#pragma once

#include "library/filters/VXFilter.h"

// Joins two shades of the same blend mode, each with its strength, into one shade that stands
// for both when it is later blended in that mode at full strength: the background is the first
// shade (and gives the output's extent), the input image the second. blendMode names the kernel;
// the caller checks it with isCombinableBlendMode first. No defaults: every input must be set.
class VXCombineFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXCombineFilter");
    static void registerClassOnce();

    VXCombineFilter();

    // True for "sourceOver", "multiply" and "negativeMultiply" (exact case).
    static bool isCombinableBlendMode(const QString &mode);

    platform::imaging::Image outputImage() const override;
};
