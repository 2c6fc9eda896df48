#pragma once

#include "library/filters/VXFilter.h"

// Covers a background with a pattern picture repeated endlessly and turned by inputRotation
// degrees (counter-clockwise); the pattern shows only where the background does, and the output
// never reaches beyond the background's extent.
class VXImageOverlayFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXImageOverlayFilter");
    static void registerClassOnce();

    VXImageOverlayFilter();

    platform::imaging::Image outputImage() const override;
};
