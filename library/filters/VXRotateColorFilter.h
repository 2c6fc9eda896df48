#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

// Turns every colour's hue by inputAngle, a fraction of the full circle (0 to 1); saturation,
// value and alpha stay.
class VXRotateColorFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXRotateColorFilter");
    static void registerClassOnce();

    VXRotateColorFilter();

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override;
};
