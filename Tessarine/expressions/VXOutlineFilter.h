#pragma once

#include "platform/imaging/Filter.h"
#include "platform/imaging/Kernel.h"

namespace Tessarine {

// Draws an outline of inputRadius around the content of inputImage: the image is widened with
// "CIMorphologyMaximum" and the kernel of "VXOutlineFilter.kernel" (in the framework's
// resources) lays the source over the widened shape. Without the kernel the output is the
// widened image; without an input there is none. Made by name as "VXOutlineFilter" too, once the
// application object exists.
class VXOutlineFilter : public platform::imaging::Filter {
public:
    // No input image, radius 2.0.
    VXOutlineFilter();

    platform::imaging::Image inputImage() const { return imageValue(QStringLiteral("inputImage")); }
    void setInputImage(const platform::imaging::Image& image);
    double inputRadius() const { return numberValue(QStringLiteral("inputRadius")); }
    void setInputRadius(double radius);

    platform::imaging::Image outputImage() const override;

    // The outline of an image with the given kernel; none gives the widened image.
    static platform::imaging::Image outlineImage(const platform::imaging::Image& input, double radius,
                                                 const platform::imaging::Kernel* kernel);
    // The kernel shared by all outline filters, compiled once; null when the resource is missing
    // or does not compile.
    static const platform::imaging::Kernel* outlineKernel();
};

} // namespace Tessarine
