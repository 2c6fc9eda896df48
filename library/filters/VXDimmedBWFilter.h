#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

// A black-and-white image dimmed by inputBrightness (0 to 1): each pixel becomes its luminance
// times the brightness, alpha kept.
class VXDimmedBWFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXDimmedBWFilter");
    static void registerClassOnce();

    VXDimmedBWFilter();

    // One instance for the whole run, made with its defaults on the first call; its inputs are
    // whatever its last user set. Main thread only.
    static VXDimmedBWFilter &sharedDimmedBWFilter();

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override;
    platform::imaging::PixelChanges::Work processorWork() const override;
};
