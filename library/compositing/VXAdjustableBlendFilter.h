#pragma once

#include "library/filters/VXFilter.h"

#include <optional>

// Lays one image over another with one of fifteen named blend modes at an adjustable strength.
// The mode's name is the name of its kernel; every kernel blends its first sampler (the upper
// layer: the input image, or the background when inputSwitchImages is set) over its second
// (the lower layer), and intensity 0 leaves the lower layer as it is. The output covers the
// input's extent (inputUseExtent 0), the background's (1) or both (any other value);
// inputStretchToFit scales each image about the origin to that rectangle first.
class VXAdjustableBlendFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXAdjustableBlendFilter");
    static void registerClassOnce();

    VXAdjustableBlendFilter();

    // The fifteen mode names in menu order; none when the kernel text could not be read or held
    // fewer than two kernels.
    static std::optional<QStringList> blendModeNames();
    // The name when the kernel text has a kernel of exactly that name, else "sourceOver".
    static QString verifiedBlendMode(const QString &name);

    QVariantMap attributes() const override;
    platform::imaging::Image outputImage() const override;
};
