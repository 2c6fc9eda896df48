/*
 * Mixes two images by a third in a single kernel pass. outputImage() needs all three images; once
 * they are there, it joins their extents and hands the kernel that area both as its domain and as
 * a vector of bounds.
 */
#include "library/compositing/VXBlendWithMaskFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/imaging/Extent.h"

#include <QVector4D>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;
namespace extent = platform::imaging::extent;

namespace {
const QString maskKey = QStringLiteral("inputMaskImage");
}  // namespace

void VXBlendWithMaskFilter::registerClassOnce()
{
    registerClass<VXBlendWithMaskFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, maskKey});
}

VXBlendWithMaskFilter::VXBlendWithMaskFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(maskKey, {{attribute::Type, attribute::TypeImage}});
}

Image VXBlendWithMaskFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    const Image background = imageValue(backgroundKey);
    const Image mask = imageValue(maskKey);
    // A missing input therefore gives a null image, even when the other two are set.
    if (input.isNull() || background.isNull() || mask.isNull())
        return input;
    const QRectF rect = extent::united(background.extent(), extent::united(input.extent(), mask.extent()));
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = rect;
    // Holds two corners, not a corner and a size: x = 10 with width 100 gives 10 and 110.
    const QVector4D bounds(float(rect.x()), float(rect.y()), float(rect.x() + rect.width()), float(rect.y() + rect.height()));
    // The kernel receives its arguments by position, with the background ahead of the input. The
    // samplers need no null check, as the images were tested above.
    return applyKernel(kernel(), rect,
                       {platform::imaging::Sampler(background), platform::imaging::Sampler(input), platform::imaging::Sampler(mask), bounds},
                       options);
}
