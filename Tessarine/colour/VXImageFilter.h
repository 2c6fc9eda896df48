#pragma once

#include "platform/imaging/Filter.h"
#include "platform/imaging/Kernel.h"

namespace platform::foundation {
class Bundle;
}

namespace Tessarine {

// A filter that applies one kernel, named after its kernel text "<name>.kernel" among the
// bundle's "Kernels", to its single input "inputImage". Each text is compiled once for the
// process. The output has the input's extent and reads the whole input for any part of it, so a
// kernel may read far from the point it computes.
class VXImageFilter : public platform::imaging::Filter {
public:
    // None when the text is missing, unreadable or holds no kernel.
    static std::shared_ptr<VXImageFilter> make(const QString &kernelName);
    static std::shared_ptr<VXImageFilter> make(const QString &kernelName, const platform::foundation::Bundle &bundle);

    const std::shared_ptr<const platform::imaging::Kernel> &kernel() const { return m_kernel; }

    // None without an input.
    platform::imaging::Image outputImage() const override;
    std::shared_ptr<platform::imaging::Filter> copy() const override;

private:
    VXImageFilter(const QString &kernelName, std::shared_ptr<const platform::imaging::Kernel> kernel);

    std::shared_ptr<const platform::imaging::Kernel> m_kernel;
};

}  // namespace Tessarine
