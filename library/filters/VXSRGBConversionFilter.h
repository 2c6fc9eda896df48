#pragma once

#include "library/filters/VXSingleImageColorFilter.h"

// Applies the sRGB transfer curve or its inverse to an image's colours, alpha untouched: toRGB
// true reads the values as sRGB-encoded and makes them linear, false encodes linear values.
// The direction is no input (defaults leave it alone) but travels with copies.
class VXSRGBConversionFilter : public VXSingleImageColorFilter {
public:
    static inline const QString className = QStringLiteral("VXSRGBConversionFilter");
    static void registerClassOnce();

    VXSRGBConversionFilter();

    bool toRGB() const { return m_toRGB; }
    void setToRGB(bool toRGB) { m_toRGB = toRGB; }

    QVariant valueForKeyPath(const QString &keyPath) const override;
    void setValueForKeyPath(const QString &keyPath, const QVariant &value) override;

protected:
    QList<platform::imaging::Kernel::Argument> kernelArguments() const override { return {}; }
    std::shared_ptr<const platform::imaging::Kernel> chosenKernel() const override;
    platform::imaging::PixelChanges::Work processorWork() const override;

private:
    bool m_toRGB = false;
};
