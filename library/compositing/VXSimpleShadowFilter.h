#pragma once

#include "library/filters/VXFilter.h"

// Casts a soft drop shadow behind an image: its silhouette in the shadow colour, blurred by
// inputRadius, moved inputDistance pixels in the compass direction inputDirection (degrees
// clockwise from straight up) and laid under the unchanged image. The colour is the sRGB colour
// chosen, handed to the kernel as it stands and linearised there. Each render composes on its
// own, so instances share nothing. Radius and distance are held to maximumLength.
class VXSimpleShadowFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXSimpleShadowFilter");
    static void registerClassOnce();

    VXSimpleShadowFilter();

    // The shadow's offset for a distance and a compass direction, y up.
    static QPointF offsetFor(double distance, double direction);

    platform::imaging::Image outputImage() const override;
};
