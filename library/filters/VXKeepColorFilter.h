#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

// Keeps the colours whose hue lies near the hue of inputColor and turns the others grey;
// half of inputIntensity is the tolerance either side, as a fraction of the full circle.
class VXKeepColorFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXKeepColorFilter");
    static void registerClassOnce();

    VXKeepColorFilter();

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override;
};
