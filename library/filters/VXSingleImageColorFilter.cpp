/*
 * Renders one kernel pass over an input image, on the device alone or, where the subclass supplies
 * processor work, through a node that holds both ways.
 */
#include "library/filters/VXSingleImageColorFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/imaging/ProcessorPixelNode.h"

using platform::imaging::Image;

Image VXSingleImageColorFilter::outputImage() const
{
    QStringList parameters = inputKeys();
    parameters.removeAll(imageKey);
    // Has to come before kernelArguments, which reads the stored values.
    storeDefaultsWhereMissing(parameters);
    const Image input = imageValue(imageKey);
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    if (!sampler)
        return {};
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = input.extent();
    // Kernel and arguments are captured by value, so later changes to the filter do not reach an
    // image already returned.
    const auto onDevice = [kernel = chosenKernel(), arguments = kernelArguments(), options](const Image &same) {
        platform::imaging::Kernel::ApplyOptions within = options;
        // Extent and domain follow the image handed in, which need not be the input seen here.
        within.domain = same.extent();
        return applyKernel(kernel, same.extent(), QList<platform::imaging::Kernel::Argument>{platform::imaging::Sampler(same)} + arguments,
                           within);
    };
    platform::imaging::PixelChanges::Work work = processorWork();
    if (!work)
        return onDevice(input);
    return platform::imaging::ProcessorPixelNode::of(input, onDevice, std::move(work), input.extent());
}
