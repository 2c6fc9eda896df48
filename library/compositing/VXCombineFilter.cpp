/*
 * Combines an image with its background through the kernel named by the blend mode, each with an
 * intensity of its own. outputImage() passes both intensities on as they are set, and the result
 * covers the background's extent.
 */
#include "library/compositing/VXCombineFilter.h"

#include "library/filters/CheckedSampler.h"

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
const QString backgroundIntensityKey = QStringLiteral("inputBackgroundIntensity");
const QString modeKey = QStringLiteral("blendMode");
}  // namespace

void VXCombineFilter::registerClassOnce()
{
    registerClass<VXCombineFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, backgroundIntensityKey, intensityKey, modeKey});
}

VXCombineFilter::VXCombineFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    // Neither the intensities nor the mode are given a default here.
    declareInput(backgroundIntensityKey, {});
    declareInput(intensityKey, {});
    declareInput(modeKey, {});
}

bool VXCombineFilter::isCombinableBlendMode(const QString &mode)
{
    // The comparison is exact, including upper and lower case. outputImage() does not ask this
    // question; it looks up a kernel for whatever mode is set.
    static const QStringList combinable = {QStringLiteral("sourceOver"), QStringLiteral("multiply"),
                                           QStringLiteral("negativeMultiply")};
    return combinable.contains(mode);
}

Image VXCombineFilter::outputImage() const
{
    const Image background = imageValue(backgroundKey);
    const auto first = QVXExtension::samplerWithNonNilImage(background);
    const auto second = QVXExtension::samplerWithNonNilImage(imageValue(imageKey));
    const auto chosen = kernelWithName(value(modeKey).toString());
    // Unlike a filter that falls back to one of its images, this one gives a null image when
    // either is missing.
    if (!first || !second)
        return {};
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = background.extent();
    // The background is the first sampler and its intensity the first number; swapping one pair
    // without the other would mix up the strengths. Parts of the image outside the background are
    // cut off.
    return applyKernel(chosen, background.extent(),
                       {*first, *second, value(backgroundIntensityKey).toDouble(), value(intensityKey).toDouble()}, options);
}
