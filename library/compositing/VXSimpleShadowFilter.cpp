/*
 * Makes a drop shadow in steps whose order matters: a kernel turns the input into a one-colour
 * silhouette, a Gaussian blur softens it, and the result is cropped, moved and laid under the
 * input. withProcessorSilhouette gives the silhouette a matching processor scene, and offsetFor
 * turns distance and direction into the shift. Lengths pass through boundedLength before use.
 */
#include "library/compositing/VXSimpleShadowFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/WorkingColour.h"

#include <QVector4D>

#include <cmath>

using platform::imaging::Image;
using platform::imaging::ProcessorScene;
namespace attribute = platform::imaging::attribute;
namespace extent = platform::imaging::extent;

namespace {
const QString distanceKey = QStringLiteral("inputDistance");
const QString directionKey = QStringLiteral("inputDirection");

// The silhouette as the processor draws it, where the input is a picture it draws: the picture in
// the colour as far as it covers, as the kernel makes it, within the same domain.
Image withProcessorSilhouette(const Image &silhouette, const Image &input, const QColor &colour, const QRectF &domain)
{
    // The scene takes linear components multiplied by alpha, while the kernel is given the
    // colour's components as they are. White at alpha 0.75 becomes 0.75 in all four.
    const auto linear = [&](double encoded) { return float(platform::imaging::colour::linearFromSrgb(encoded) * colour.alphaF()); };
    const QVector4D tint(linear(colour.redF()), linear(colour.greenF()), linear(colour.blueF()), float(colour.alphaF()));
    return silhouette.withProcessorSceneOf(input, [&](ProcessorScene &scene) { return scene.silhouette(tint) && scene.crop(domain); });
}
}  // namespace

void VXSimpleShadowFilter::registerClassOnce()
{
    registerClass<VXSimpleShadowFilter>(className);
    registerInputKeys(className, {imageKey, radiusKey, distanceKey, directionKey, colorKey});
}

VXSimpleShadowFilter::VXSimpleShadowFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(radiusKey, {{attribute::Default, 5.0}, {attribute::Minimum, 0.0}, {attribute::Maximum, maximumLength}});
    declareInput(distanceKey, {{attribute::Default, 2.0},
                               {attribute::SliderMinimum, 0.0},
                               {attribute::SliderMaximum, 100.0},
                               {attribute::Minimum, -maximumLength},
                               {attribute::Maximum, maximumLength}});
    declareInput(directionKey, {{attribute::Default, 135.0}, {attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, 360.0}});
    declareInput(colorKey, {{attribute::Default, QColor::fromRgbF(0, 0, 0, 0.75f)}, {attribute::Type, attribute::TypeColour}});
}

// Directions run clockwise from straight up, with y pointing up: 0 gives (0, distance) and 90
// gives (distance, 0). The defaults, distance 2 and direction 135, give theta = -45 degrees and
// about (1.41, -1.41), down to the right.
QPointF VXSimpleShadowFilter::offsetFor(double distance, double direction)
{
    const double theta = (direction - 90) / -180 * M_PI;
    return QPointF(distance * std::cos(theta), distance * std::sin(theta));
}

Image VXSimpleShadowFilter::outputImage() const
{
    storeDefaultsWhereMissing({radiusKey, distanceKey, directionKey, colorKey});
    const Image input = imageValue(imageKey);
    // Stands in for a null check as well: without a sampler the output is empty.
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    if (!sampler)
        return {};
    // A negative radius counts as 0, so the crop below can't shrink the silhouette.
    const double radius = std::max(boundedLength(value(radiusKey).toDouble()), 0.0);
    const QPointF offset = offsetFor(boundedLength(value(distanceKey).toDouble()), value(directionKey).toDouble());
    const QColor colour = colourValue(colorKey);
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = sampler->extent();
    const Image silhouette = withProcessorSilhouette(
        applyKernel(kernel(), sampler->extent(),
                    {*sampler, QVector4D(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), float(colour.alphaF()))},
                    options),
        input, colour, sampler->extent());
    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    if (silhouette.isNull() || !blur)
        return {};
    blur->setValue(imageKey, QVariant::fromValue(silhouette));
    blur->setValue(radiusKey, radius);
    // The blur spreads past the silhouette, but a Gaussian has almost nothing left beyond three
    // times its radius; the default of 5 keeps 15 units on each side. The crop comes before the
    // shift because its rectangle is set around the unmoved silhouette.
    const Image shadow = blur->outputImage()
                             .cropped(extent::outset(silhouette.extent(), 3 * radius, 3 * radius))
                             .transformed(QTransform::fromTranslate(offset.x(), offset.y()));
    // The extent covers both, so neither a shadow moved far away nor the input is cut off.
    return input.composited(shadow).cropped(extent::united(shadow.extent(), input.extent()));
}
