/*
 * Builds the chain of images that fills a masked hole from coarse to fine. outputImage applies the
 * optional fill, starts inpaintImage at scale 1 and takes the fill out again. inpaintImage calls
 * itself on a shrunken picture and mask until coarserFactor returns 0, and smooths on the way back
 * up. schedule lists the same levels without rendering, as both use coarserFactor and passesAt.
 */
#include "library/filters/VXInpaintingFilter.h"

#include "platform/imaging/Sampler.h"

#include <algorithm>
#include <cmath>

using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;
using platform::imaging::SamplerOptions;
namespace attribute = platform::imaging::attribute;

namespace {

// Beyond the border the edge pixels repeat, so a hole that touches the border is not averaged with
// transparent pixels.
Sampler clamped(const Image &image)
{
    SamplerOptions options;
    options.wrap = SamplerOptions::Wrap::Clamp;
    return Sampler(image, options);
}

}  // namespace

void VXInpaintingFilter::registerClassOnce()
{
    registerClass<VXInpaintingFilter>(className);
    registerInputKeys(className, {imageKey, maskKey, fillKey, radiusKey});
}

VXInpaintingFilter::VXInpaintingFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(maskKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(fillKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(radiusKey, {{attribute::Default, defaultRadius}, {attribute::Minimum, 0.0}, {attribute::Maximum, largestRadius},
                             {attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, largestRadius}});
    declareInput(previewQualityKey, {});
    // Gives outputImage a radius to read when nobody sets one.
    VXFilter::setValue(radiusKey, defaultRadius);
}

void VXInpaintingFilter::setValue(const QString &key, const QVariant &value)
{
    if (key == radiusKey) {
        // Documents and the pasteboard set this; a huge radius would never finish rendering.
        bool ok = false;
        const double radius = value.toDouble(&ok);
        // Text that is no number, infinity and NaN all become the default of 20; -5 becomes 0 and
        // 1000 becomes 200.
        VXFilter::setValue(key, ok && std::isfinite(radius) ? std::clamp(radius, 0.0, largestRadius) : defaultRadius);
        return;
    }
    VXFilter::setValue(key, value);
}

double VXInpaintingFilter::coarserFactor(double scale, double maxScale, bool preview)
{
    // Another level is added only while twice the scale stays below the largest. The negated test
    // also stops the recursion when a value is NaN.
    if (!(2 * scale < maxScale))
        return 0;
    // In preview this leads to the largest scale in one step: from 1 with a largest scale of 10
    // the factor is 0.1, and 1 / 0.1 = 10.
    return preview ? scale / maxScale : 0.5;
}

int VXInpaintingFilter::passesAt(double scale, bool preview)
{
    // At full size a preview shows the enlarged coarse result without smoothing.
    if (preview && scale <= 1)
        return 0;
    const double count = preview ? 1 : scale;
    return count > 0 ? int(std::ceil(count)) : 0;
}

QList<VXInpaintingFilter::Level> VXInpaintingFilter::schedule(double maxScale, bool preview)
{
    QList<Level> levels;
    double scale = 1;
    // The default radius of 20 gives a largest scale of 10, hence the scales 8, 4, 2, 1 with as
    // many passes each; 16 is not reached because 2 * 8 is not below 10. A preview gives 10 with
    // one pass, then 1 with none.
    for (;;) {
        levels.prepend({scale, passesAt(scale, preview)});
        const double factor = coarserFactor(scale, maxScale, preview);
        if (factor == 0)
            return levels;
        scale /= factor;
    }
}

Image VXInpaintingFilter::applyOver(const QString &kernelName, const Image &image, const QList<Kernel::Argument> &arguments) const
{
    Kernel::ApplyOptions options;
    options.domain = image.extent();
    // The smoothing reads one pixel around each one.
    options.regionOfInterest = [](int, const QRectF &destination) { return destination.adjusted(-1, -1, 1, 1); };
    return applyKernel(kernelWithName(kernelName), image.extent(), arguments, options);
}

Image VXInpaintingFilter::inpaintImage(const Image &image, const Image &mask, double scale, double maxScale) const
{
    Image working = image;
    if (const double factor = coarserFactor(scale, maxScale, preview()); factor > 0) {
        const QTransform down = QTransform::fromScale(factor, factor);
        // Dividing by the factor raises the scale as the picture shrinks: a factor of 0.5 halves
        // the sides and doubles the scale.
        const Image coarse = inpaintImage(image.transformed(down), mask.transformed(down), scale / factor, maxScale);
        // Turns the mask into pure black and white by the same threshold the smoothing uses, so
        // the blend replaces exactly the pixels that are smoothed afterwards.
        const Image hole = applyOver(QStringLiteral("bwMask"), mask, {Sampler(mask)});
        if (const auto blend = platform::imaging::Filter::make(QStringLiteral("CIBlendWithMask"))) {
            blend->setValue(imageKey, QVariant::fromValue(coarse.transformed(QTransform::fromScale(1 / factor, 1 / factor))));
            blend->setValue(backgroundKey, QVariant::fromValue(image));
            blend->setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(hole));
            working = blend->outputImage();
        }
    }
    // Each pass reads the finished result of the one before. Without a coarser level the passes
    // start from the picture itself.
    for (int pass = passesAt(scale, preview()); pass > 0; --pass)
        working = applyOver(QStringLiteral("laplaceSmooth"), working, {clamped(working), clamped(mask)});
    return working;
}

Image VXInpaintingFilter::outputImage() const
{
    Image image = imageValue(imageKey);
    const Image mask = imageValue(maskKey);
    if (image.isNull() || mask.isNull())
        return image;
    Image fill = imageValue(fillKey);
    const QRectF extent = image.extent();
    if (!fill.isNull()) {
        const QRectF fillExtent = fill.extent();
        // A fill smaller in either direction is repeated to cover the picture; an empty one has
        // nothing to repeat.
        if (!fillExtent.isEmpty() && (fillExtent.width() < extent.width() || fillExtent.height() < extent.height()))
            fill = fill.tiled();
        image = applyOver(QStringLiteral("multiply"), image, {Sampler(image), Sampler(fill)});
    }
    Image result = inpaintImage(image, mask, 1, value(radiusKey).toDouble() / 2);
    if (!fill.isNull())
        result = applyOver(QStringLiteral("divide"), result, {Sampler(result), Sampler(fill)});
    return result.cropped(extent);
}
