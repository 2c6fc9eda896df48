#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

// Tints an image: every pixel multiplied, channel by channel and alpha included, by inputColor.
class VXColorMultiplyFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXColorMultiplyFilter");
    static void registerClassOnce();

    VXColorMultiplyFilter();

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override;
};
