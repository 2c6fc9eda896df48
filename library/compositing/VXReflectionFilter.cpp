/*
 * Computes the geometry of a reflection and leaves the drawing to a kernel. The y axis points up,
 * so a rectangle's y is its bottom edge and the output grows towards smaller y. outputImage
 * derives band height and gap from the inputs; outputRect turns them into the output's extent, and
 * reflectionROI tells the kernel's caller which source area a destination needs.
 */
#include "library/compositing/VXReflectionFilter.h"

#include "library/filters/CheckedSampler.h"

#include <cmath>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

void VXReflectionFilter::registerClassOnce()
{
    registerClass<VXReflectionFilter>(className);
    registerInputKeys(className, {imageKey, intensityKey, heightKey, distanceKey, proportionKey});
}

VXReflectionFilter::VXReflectionFilter() : VXFilter(className)
{
    const auto unitDistance = [](double fallback) {
        return QVariantMap{{attribute::Default, fallback},
                           {attribute::SliderMinimum, 0.0},
                           {attribute::SliderMaximum, 1.0},
                           {attribute::Type, attribute::TypeDistance}};
    };
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(intensityKey, unitDistance(0.4));
    declareInput(heightKey, unitDistance(0.5));
    declareInput(distanceKey, unitDistance(0.0));
    declareInput(proportionKey, {{attribute::Default, 1.0}});
}

// For a picture from y 0 to 200, a band of 100 and a gap of 10, the result runs from y -110 to
// 200.
QRectF VXReflectionFilter::outputRect(const QRectF &picture, double reflectionHeight, double gap)
{
    const double below = reflectionHeight + gap;
    return QRectF(picture.x(), picture.y() - below, picture.width(), picture.height() + below);
}

// Above the mirror line the picture is read in place; below it, height y is read from 2 *
// mirrorLine - y - gap. With the line at 100 and a gap of 10, destination y 40 to 60 reads 130 to
// 150.
QRectF VXReflectionFilter::reflectionROI(double mirrorLine, double gap, const QRectF &destination)
{
    const double bottom = destination.y();
    const double top = destination.y() + destination.height();
    if (bottom >= mirrorLine)
        return destination;
    if (top <= mirrorLine)
        return QRectF(destination.x(), 2 * mirrorLine - (top + gap), destination.width(), destination.height());
    // The destination crosses the line, so the area starts at the line and must reach as far as
    // the taller of the two parts. With the same numbers, y 40 to 120 needs max(50, 20) = 50, that
    // is 100 to 150.
    const double height = std::max(std::abs((mirrorLine - bottom) - gap), std::abs(top - mirrorLine));
    return QRectF(destination.x(), mirrorLine, destination.width(), height);
}

Image VXReflectionFilter::outputImage() const
{
    storeDefaultsWhereMissing({intensityKey, heightKey, distanceKey, proportionKey});
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    if (!sampler)
        return {};
    const QRectF picture = input.extent();
    const double mirrorLine = picture.y();
    const double reflectionHeight = numberValue(heightKey) * picture.height();
    // The band height is a share of the picture's height, but the gap isn't: at proportion 200, a
    // distance of 0.05 gives 10 units.
    const double gap = numberValue(proportionKey) * numberValue(distanceKey);
    const QRectF output = outputRect(picture, reflectionHeight, gap);
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = output;
    options.regionOfInterest = [mirrorLine, gap](int, const QRectF &destination) {
        return reflectionROI(mirrorLine, gap, destination);
    };
    return applyKernel(kernel(), output, {*sampler, mirrorLine, numberValue(intensityKey), reflectionHeight, gap}, options);
}
