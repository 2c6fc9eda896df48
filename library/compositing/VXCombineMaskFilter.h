#pragma once

#include "library/filters/VXFilter.h"

// Joins a frame's external mask (the background, which gives the output's shape and extent)
// with its internal mask (the input image): the internal mask is scaled by inputScale about the
// external mask's centre, its corners rounded by inputCornerRadius (x and y), and the two are
// multiplied. An external mask that is set everywhere thus leaves the internal mask as it is.
class VXCombineMaskFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXCombineMaskFilter");
    static void registerClassOnce();

    VXCombineMaskFilter();

    platform::imaging::Image outputImage() const override;
};
