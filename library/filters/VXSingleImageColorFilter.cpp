#include "library/filters/VXSingleImageColorFilter.h"

#include "library/filters/CheckedSampler.h"

using platform::imaging::Image;

Image VXSingleImageColorFilter::outputImage() const
{
    QStringList parameters = inputKeys();
    parameters.removeAll(imageKey);
    storeDefaultsWhereMissing(parameters);
    const Image input = imageValue(imageKey);
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    if (!sampler)
        return {};
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = input.extent();
    return applyKernel(chosenKernel(), input.extent(), QList<platform::imaging::Kernel::Argument>{*sampler} + kernelArguments(),
                       options);
}
