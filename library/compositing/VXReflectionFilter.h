#pragma once

#include "library/filters/VXFilter.h"

// Adds a mirror image below a picture, as if it stood on a glossy floor: the output keeps the
// picture and grows downward by a transparent gap (inputProportion * inputDistance) and a band
// inputHeight * picture height tall that shows the picture upside down, faded by inputIntensity
// towards the band's far edge. The mirror line is the picture's own bottom edge.
class VXReflectionFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXReflectionFilter");
    static void registerClassOnce();

    static inline const QString heightKey = QStringLiteral("inputHeight");
    static inline const QString distanceKey = QStringLiteral("inputDistance");
    static inline const QString proportionKey = QStringLiteral("inputProportion");

    VXReflectionFilter();

    // The picture plus gap and band below it.
    static QRectF outputRect(const QRectF &picture, double reflectionHeight, double gap);
    // The source rectangle the kernel reads for a destination rectangle, for mirror line y0.
    static QRectF reflectionROI(double mirrorLine, double gap, const QRectF &destination);

    platform::imaging::Image outputImage() const override;
};
