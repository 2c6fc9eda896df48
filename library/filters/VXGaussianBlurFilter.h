#pragma once

#include "library/filters/VXFilter.h"

// The blur of effect chains: the engine's Gaussian blur with a finite, predictable extent. With
// forceInside (set by name from settings) the picture's edge pixels are repeated outward before
// blurring and the result is cut to the input's rectangle; otherwise an unbounded blur result is
// cut to the input's rectangle grown by three radii. It presents the owned blur's attributes and
// its setDefaults sets only the owned blur's defaults, so inputRadius stays the caller's to set.
// Radii are held to maximumLength.
class VXGaussianBlurFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXGaussianBlurFilter");
    static void registerClassOnce();

    VXGaussianBlurFilter();

    QVariantMap attributes() const override;
    void setDefaults() override;
    platform::imaging::Image outputImage() const override;

private:
    std::shared_ptr<platform::imaging::Filter> m_gaussianBlur;
    std::shared_ptr<platform::imaging::Filter> m_affineClamp;
};
