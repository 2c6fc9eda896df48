#include "library/filters/VXSRGBConversionFilter.h"

#include "platform/imaging/TransferCurve.h"
#include "platform/imaging/WorkingColour.h"

#include <algorithm>

namespace attribute = platform::imaging::attribute;

namespace {
const QString toRGBKey = QStringLiteral("toRGB");
}

void VXSRGBConversionFilter::registerClassOnce()
{
    registerClass<VXSRGBConversionFilter>(className);
    registerInputKeys(className, {imageKey});
    registerForCopying(className, {toRGBKey});
}

VXSRGBConversionFilter::VXSRGBConversionFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
}

QVariant VXSRGBConversionFilter::valueForKeyPath(const QString &keyPath) const
{
    return keyPath == toRGBKey ? QVariant(m_toRGB) : VXSingleImageColorFilter::valueForKeyPath(keyPath);
}

void VXSRGBConversionFilter::setValueForKeyPath(const QString &keyPath, const QVariant &value)
{
    if (keyPath == toRGBKey)
        m_toRGB = value.toBool();
    else
        VXSingleImageColorFilter::setValueForKeyPath(keyPath, value);
}

std::shared_ptr<const platform::imaging::Kernel> VXSRGBConversionFilter::chosenKernel() const
{
    return kernelWithName(m_toRGB ? QStringLiteral("sRGB2RGBAlpha") : QStringLiteral("RGB2sRGBAlpha"));
}

platform::imaging::PixelChanges::Work VXSRGBConversionFilter::processorWork() const
{
    using platform::imaging::TransferCurve;
    const TransferCurve &curve = m_toRGB ? TransferCurve::decode() : TransferCurve::encode();
    // The table holds the curve from 0 to 1; brighter values, which linear light may hold, are
    // worked out.
    double (*const beyond)(double) = m_toRGB ? platform::imaging::colour::linearFromSrgb : platform::imaging::colour::srgbFromLinear;
    return [&curve, beyond](float *pixels, int count) {
        for (float *c = pixels; c < pixels + std::ptrdiff_t(count) * 4; c += 4) {
            const float alpha = c[3];
            for (int channel = 0; channel < 3; ++channel) {
                const float straight = alpha > 0 ? std::max(c[channel] / alpha, 0.0f) : 0.0f;
                c[channel] = (straight <= 1 ? curve(straight) : float(beyond(straight))) * alpha;
            }
            c[3] = alpha > 0 ? alpha : 0.0f;
        }
    };
}
