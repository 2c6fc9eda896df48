#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

#include <QColor>
#include <QVector2D>

// Moves colours near the hue of inputColor to the hue of inputTargetColor, scaling their
// saturation and value by the target's over the source's and their alpha by the target's;
// half of inputIntensity is the tolerance either side, as a fraction of the full circle.
class VXReplaceColorFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXReplaceColorFilter");
    static void registerClassOnce();

    VXReplaceColorFilter();

    // The kernel's saturation and value factors: the target's over the source's, each divisor
    // at least 0.01.
    static QVector2D ratios(const platform::foundation::Color &source, const platform::foundation::Color &target);

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override;
};
