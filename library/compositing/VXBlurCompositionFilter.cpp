/*
 * Composes an image over a background that is softened within one rectangle. outputImage()
 * prepares the softened copy of the whole background with one of two filters, and innerRect()
 * supplies the rectangle from the layer or the image. The kernel then gets the image, both
 * backgrounds and the rectangle in one pass. The same rectangle limits how much of the softened
 * copy is asked for, so the two uses must agree.
 */
#include "library/compositing/VXBlurCompositionFilter.h"

#include "library/filters/CheckedSampler.h"

#include "platform/animation/Layer.h"

#include <QVector4D>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
// The kernel's samplers are the image, the background and the softened background.
constexpr int softenedSamplerIndex = 2;
}  // namespace

void VXBlurCompositionFilter::registerClassOnce()
{
    registerClass<VXBlurCompositionFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, radiusKey, marginKey, layerKey});
    registerForCopying(className, {useDistortionKey});
}

VXBlurCompositionFilter::VXBlurCompositionFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(radiusKey, {{attribute::Default, defaultRadius}, {attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, 50.0}});
    declareInput(marginKey, {{attribute::Default, QVector4D(0, 0, 0, 0)}});
    // The layer is set through setInputLayer; a stored settings value cannot hold one.
    declareInput(layerKey, {});
    declareInput(useDistortionKey, {});
}

QRectF VXBlurCompositionFilter::innerRect() const
{
    // The lock keeps the layer alive while its frame is read. The frame is fetched on each call,
    // so a moved layer counts at the next render without being set again.
    const auto layer = m_layer.lock();
    const QRectF rect = layer ? layer->frame() : imageValue(imageKey).extent();
    const QVector4D margin = value(marginKey).value<QVector4D>();
    // The first two margins move the corner and all four shrink the size: (0, 0, 200, 100) with
    // the margin (10, 20, 30, 40) becomes (10, 20, 160, 40).
    return {rect.x() + margin.x(), rect.y() + margin.y(), rect.width() - (margin.x() + margin.z()),
            rect.height() - (margin.y() + margin.w())};
}

Image VXBlurCompositionFilter::outputImage() const
{
    // Stored before anything is read, because innerRect() reads the margin and both kinds of
    // softening read the radius.
    storeWhereMissing(marginKey, QVector4D(0, 0, 0, 0));
    storeWhereMissing(radiusKey, defaultRadius);
    const Image image = imageValue(imageKey);
    const Image background = imageValue(backgroundKey);
    if (image.isNull())
        return {};
    if (background.isNull())
        return image;
    std::shared_ptr<platform::imaging::Filter> soften;
    // The setting inputRadius serves both branches: as the scale of the displacement here and as
    // the blur radius in the other.
    if (value(useDistortionKey).toBool()) {
        soften = platform::imaging::Filter::make(QStringLiteral("CIDisplacementDistortion"));
        const auto noise = platform::imaging::Filter::make(QStringLiteral("CIRandomGenerator"));
        if (soften && noise) {
            soften->setDefaults();
            soften->setValue(QStringLiteral("inputScale"), value(radiusKey));
            soften->setValue(QStringLiteral("inputDisplacementImage"), QVariant::fromValue(noise->outputImage()));
        }
    } else {
        soften = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
        if (soften) {
            soften->setDefaults();
            soften->setValue(radiusKey, value(radiusKey));
        }
    }
    // Without a filter, or without one of the samplers below, the image is returned by itself and
    // the background is not drawn.
    if (!soften)
        return image;
    soften->setValue(imageKey, QVariant::fromValue(background));
    const Image softened = soften->outputImage();
    const auto imageSampler = QVXExtension::samplerWithNonNilImage(image);
    const auto backgroundSampler = QVXExtension::samplerWithNonNilImage(background);
    const auto softenedSampler = QVXExtension::samplerWithNonNilImage(softened);
    if (!imageSampler || !backgroundSampler || !softenedSampler)
        return image;
    // Worked out once, so that the kernel's argument and the region of interest use the same
    // rectangle even if the layer moves in between.
    const QRectF inner = innerRect();
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = background.extent();
    // The softened background shows only inside the rectangle: blurring it elsewhere is wasted.
    options.regionOfInterest = [inner](int sampler, const QRectF &destination) {
        return sampler == softenedSamplerIndex ? destination.intersected(inner) : destination;
    };
    // The place of the softened sampler in this list has to match softenedSamplerIndex; otherwise
    // the wrong image would be limited to the rectangle.
    return applyKernel(kernel(), background.extent(),
                       {*imageSampler, *backgroundSampler, *softenedSampler, vectorForRect(inner)}, options);
}
