/*
 * Runs a kernel over the external mask's extent that also reads the internal mask, carried over by
 * a scaling about the two centres. outputImage first stores defaults and settles the cases where a
 * mask is absent, then hands the kernel both samplers and a callback that says which part of each
 * mask a destination needs. Callback and argument list share one order: external mask first,
 * internal second.
 */
#include "library/compositing/VXCombineMaskFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/imaging/Extent.h"

#include <QVector2D>

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;
namespace extent = platform::imaging::extent;

namespace {
const QString cornerKey = QStringLiteral("inputCornerRadius");
const QString scaleKey = QStringLiteral("inputScale");
// The width in pixels over which a rounded corner fades out.
const QVector2D cornerSoftness(1, 1);
}  // namespace

void VXCombineMaskFilter::registerClassOnce()
{
    registerClass<VXCombineMaskFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, cornerKey, scaleKey});
}

VXCombineMaskFilter::VXCombineMaskFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(cornerKey, {{attribute::Default, QVector2D(0, 0)}});
    declareInput(scaleKey, {{attribute::Default, 1.0}});
}

Image VXCombineMaskFilter::outputImage() const
{
    // Must come before the values are read: an unset scale would convert to 0 and not to the
    // default of 1.
    storeDefaultsWhereMissing({cornerKey, scaleKey});
    const Image internal = imageValue(imageKey);
    if (internal.isNull())
        return {};
    const Image external = imageValue(backgroundKey);
    if (external.isNull())
        return internal;
    const double scale = value(scaleKey).toDouble();
    const QPointF externalCentre = external.extent().center();
    const QPointF internalCentre = internal.extent().center();
    // The internal mask is read at its centre plus the distance from the external centre over
    // the scale: its region is the destination carried over the same way.
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = external.extent();
    options.regionOfInterest = [=](int samplerIndex, const QRectF &destination) {
        if (samplerIndex == 0)
            return destination;
        // Also catches NaN; it keeps 1 / scale finite by asking for the whole internal mask.
        if (!(scale > 0))
            return internal.extent();
        // QTransform products apply the left factor first. With centres (50, 50) and (10, 10) and
        // scale 2, destination (70, 50) becomes (20, 0), then (10, 0), then (20, 10).
        const QTransform toInternal = QTransform::fromTranslate(-externalCentre.x(), -externalCentre.y())
                                      * QTransform::fromScale(1 / scale, 1 / scale)
                                      * QTransform::fromTranslate(internalCentre.x(), internalCentre.y());
        return extent::outset(extent::transformed(destination, toInternal), 1, 1);
    };
    const QVariant corner = value(cornerKey);
    // A corner value of another type than QVector2D counts as (0, 0), so the corners stay square.
    return applyKernel(kernel(), external.extent(),
                       {platform::imaging::Sampler(external), platform::imaging::Sampler(internal),
                        corner.typeId() == QMetaType::QVector2D ? corner.value<QVector2D>() : QVector2D(), scale, cornerSoftness},
                       options);
}
