/*
 * Repeats the pattern with the platform's affine tile filter and lets a kernel combine the result
 * with the background. Without a pattern the output is empty; without a background, or when the
 * tile filter can't be made, the pattern comes back once, neither tiled nor turned.
 */
#include "library/compositing/VXImageOverlayFilter.h"

#include "library/filters/CheckedSampler.h"

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
const QString rotationKey = QStringLiteral("inputRotation");
}  // namespace

void VXImageOverlayFilter::registerClassOnce()
{
    registerClass<VXImageOverlayFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, rotationKey});
}

VXImageOverlayFilter::VXImageOverlayFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(rotationKey, {});
}

Image VXImageOverlayFilter::outputImage() const
{
    const Image pattern = imageValue(imageKey);
    Image tiled;
    if (const auto tile = platform::imaging::Filter::make(QStringLiteral("CIAffineTile")); tile && !pattern.isNull()) {
        tile->setValue(imageKey, QVariant::fromValue(pattern));
        // No default is declared for the rotation: an unset value converts to 0 degrees, which
        // leaves the tiles upright.
        tile->setValue(QStringLiteral("inputTransform"), QTransform().rotate(value(rotationKey).toDouble()));
        tiled = tile->outputImage();
    }
    if (pattern.isNull())
        return {};
    const Image background = imageValue(backgroundKey);
    if (background.isNull() || tiled.isNull())
        return pattern;
    platform::imaging::Kernel::ApplyOptions options;
    // The tiled pattern has no bounds of its own, so the background's extent has to limit both the
    // domain and the output.
    options.domain = background.extent();
    return applyKernel(kernel(), background.extent(), {platform::imaging::Sampler(background), platform::imaging::Sampler(tiled)},
                       options);
}
