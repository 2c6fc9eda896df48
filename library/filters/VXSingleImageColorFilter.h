#pragma once

#include "library/filters/VXFilter.h"
#include "platform/imaging/PixelChanges.h"

// The shape the single-image colour filters share: one kernel pass over the input's extent,
// limited to the input's domain, with the sampler first and the class's own arguments after it.
// Absent parameter inputs take their defaults at render time and keep them; without an input
// image there is no output.
class VXSingleImageColorFilter : public VXFilter {
public:
    platform::imaging::Image outputImage() const override;

protected:
    using VXFilter::VXFilter;

    // The arguments after the image sampler, read once the defaults are stored.
    virtual QList<platform::imaging::Kernel::Argument> kernelArguments() const = 0;
    virtual std::shared_ptr<const platform::imaging::Kernel> chosenKernel() const { return kernel(); }
    // The kernel's change of each pixel as the processor makes it, for a kernel that reads the
    // input only at the pixel's own place; none: the kernel runs on the device alone.
    virtual platform::imaging::PixelChanges::Work processorWork() const { return {}; }
};
