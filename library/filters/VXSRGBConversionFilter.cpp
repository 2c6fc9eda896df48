/*
 * Converts an image between sRGB-encoded and linear values in the direction held by one flag. The
 * flag lives outside the declared inputs, so key access and copying treat it specially, and it
 * picks both the device kernel and the processor work.
 */
#include "library/filters/VXSRGBConversionFilter.h"

#include "library/filters/VXSRGBConversionFilterRoutines.h"

namespace attribute = platform::imaging::attribute;

namespace {
const QString toRGBKey = QStringLiteral("toRGB");
}

void VXSRGBConversionFilter::registerClassOnce()
{
    registerClass<VXSRGBConversionFilter>(className);
    registerInputKeys(className, {imageKey});
    // Listed apart from the inputs; left out, a copy would fall back to the default direction,
    // false.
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
    // Has to agree with processorWork: true means toward linear in both.
    return kernelWithName(m_toRGB ? QStringLiteral("sRGB2RGBAlpha") : QStringLiteral("RGB2sRGBAlpha"));
}

platform::imaging::PixelChanges::Work VXSRGBConversionFilter::processorWork() const
{
    // The flag is captured by value, so the work keeps its direction even if the filter is changed
    // or destroyed before it runs.
    return [towardLinear = m_toRGB](float *pixels, int count) { convertTransferCurve(pixels, count, towardLinear); };
}
