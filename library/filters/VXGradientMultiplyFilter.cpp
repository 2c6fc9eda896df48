/*
 * Lays a linear gradient across a picture and multiplies the two. Setting inputGradient draws the
 * stops into a lookup image straight away; outputImage then only places that image over the
 * picture, runs its edges outwards and hands both to the kernel as samplers. The lookup comes from
 * setValue alone, and until a gradient has been rendered there the picture comes back unchanged.
 */
#include "library/filters/VXGradientMultiplyFilter.h"

#include "library/filters/CheckedSampler.h"
#include "library/filters/GradientLookupImage.h"

#include <cmath>

using platform::foundation::Color;
using platform::foundation::GradientStops;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

void VXGradientMultiplyFilter::registerClassOnce()
{
    registerClass<VXGradientMultiplyFilter>(className);
    registerInputKeys(className, {imageKey, gradientKey, angleKey});
}

VXGradientMultiplyFilter::VXGradientMultiplyFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(gradientKey, {{attribute::Default, QVariant::fromValue(defaultGradient())}});
    declareInput(angleKey, {{attribute::Default, 0.0}, {attribute::SliderMinimum, -90.0}, {attribute::SliderMaximum, 270.0}});
}

GradientStops VXGradientMultiplyFilter::defaultGradient()
{
    return {{0.0, Color::calibratedRGB(0, 0, 0, 1)}, {1.0, Color::calibratedRGB(1, 1, 1, 1)}};
}

double VXGradientMultiplyFilter::gradientLength(const QSizeF &picture, double angle)
{
    // Both candidates are diagonals of the picture projected onto the gradient's direction; the
    // longer one reaches the outermost corners. A 300 by 200 picture gives 300 at 0 degrees and
    // 200 at 90.
    const double theta = (90 - angle) * M_PI / 180;
    const double w = picture.width();
    const double h = picture.height();
    return std::max(std::abs(-w * std::sin(theta) + h * std::cos(theta)), std::abs(-w * std::sin(theta) - h * std::cos(theta)));
}

QTransform VXGradientMultiplyFilter::lookupTransform(const QRectF &picture, double angle)
{
    const double scale = gradientLength(picture.size(), angle) / GradientLookupImage::width;
    // Each later step acts first on points.
    QTransform transform;
    transform.translate(picture.center().x(), picture.center().y());
    transform.scale(scale, scale);
    transform.rotate(-angle);
    // Brings the lookup's centre to the origin, so that the rotation and scaling turn and stretch
    // it about its middle instead of a corner.
    transform.translate(-GradientLookupImage::width / 2.0, -0.5);
    return transform;
}

void VXGradientMultiplyFilter::setValue(const QString &key, const QVariant &value)
{
    VXFilter::setValue(key, value);
    if (key == gradientKey && value.canConvert<GradientStops>()) {
        const Image lookup = GradientLookupImage::render(value.value<GradientStops>());
        // Stops that render to a null image leave the previous lookup in use.
        if (!lookup.isNull())
            m_lookup = lookup;
    }
}

Image VXGradientMultiplyFilter::outputImage() const
{
    storeWhereMissing(angleKey, 0.0);
    storeWhereMissing(gradientKey, QVariant::fromValue(defaultGradient()));
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    const auto clamp = platform::imaging::Filter::make(QStringLiteral("CIAffineClamp"));
    if (m_lookup.isNull() || !clamp)
        return input;
    // Clamping repeats the lookup's edge pixels without end, so the thin strip also fills the
    // picture across the gradient's direction.
    clamp->setValue(imageKey, QVariant::fromValue(m_lookup));
    clamp->setValue(QStringLiteral("inputTransform"), QVariant::fromValue(lookupTransform(input.extent(), numberValue(angleKey))));
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    const auto gradient = QVXExtension::samplerWithNonNilImage(clamp->outputImage());
    if (!sampler || !gradient)
        return input;
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = input.extent();
    // The kernel reads its samplers by position: the picture first, then the gradient.
    return applyKernel(kernel(), input.extent(), {*sampler, *gradient}, options);
}
