/*
 * Recolours a picture through a gradient that setValue has rendered into a lookup image.
 * outputImage first fills in a missing colour or gradient, then hands the kernel the picture, the
 * lookup image and a vector worked out from the colour. The lookup image is kept between renders
 * and changes only when a gradient is set.
 */
#include "library/filters/VXGradientMapFilter.h"

#include "library/filters/CheckedSampler.h"
#include "library/filters/GradientLookupImage.h"
#include "library/filters/HueAndColorStrings.h"

using platform::foundation::Color;
using platform::foundation::GradientStops;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

void VXGradientMapFilter::registerClassOnce()
{
    registerClass<VXGradientMapFilter>(className);
    registerInputKeys(className, {imageKey, colorKey, gradientKey});
}

VXGradientMapFilter::VXGradientMapFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(colorKey, {{attribute::Default, QVariant::fromValue(defaultColour())}, {attribute::Type, attribute::TypeColour}});
    declareInput(gradientKey, {{attribute::Default, QVariant::fromValue(defaultGradient())}});
}

GradientStops VXGradientMapFilter::defaultGradient()
{
    return {{0.0, Color::calibratedRGB(0, 0, 0, 1)},
            {0.5, Color::calibratedRGB(0, 0.403921568627451, 0.6941176470588235, 1)},
            {1.0, Color::calibratedRGB(1, 1, 1, 1)}};
}

Color VXGradientMapFilter::defaultColour()
{
    return Color::calibratedRGB(0.5, 0.5, 0.5, 1);
}

QVector4D VXGradientMapFilter::adjustmentFor(const Color &colour)
{
    const auto hsv = QVXExtension::hsv(colour);
    const double lightness = QVXExtension::hsl(colour)[2];
    // Lightness 0.5 gives k = 2 - 4 * 0.5 = 0, so the last two components are 0 and 1; lightness 1
    // gives 1.34 and -0.34, lightness 0 gives -1.34 and 2.34.
    const double k = 2 - 4 * (0.165 + 0.67 * (1 - lightness));
    return QVector4D(float(hsv[0]), float(hsv[1]), float(k), float(1 - k));
}

void VXGradientMapFilter::setDefaults()
{
    VXFilter::setDefaults();
    // Goes through the override below, so the lookup image is rendered at the same time.
    setValue(gradientKey, QVariant::fromValue(defaultGradient()));
    setValue(colorKey, QVariant::fromValue(defaultColour()));
}

void VXGradientMapFilter::setValue(const QString &key, const QVariant &value)
{
    VXFilter::setValue(key, value);
    // A cleared gradient keeps the old lookup image until a render supplies the default.
    if (key == gradientKey && value.canConvert<GradientStops>()) {
        const Image lookup = GradientLookupImage::render(value.value<GradientStops>());
        // A null rendering leaves the previous lookup image in place.
        if (!lookup.isNull())
            m_lookup = lookup;
    }
}

Image VXGradientMapFilter::outputImage() const
{
    storeWhereMissing(colorKey, QVariant::fromValue(defaultColour()));
    // Storing the gradient also renders the lookup image through setValue, so this must come
    // before the m_lookup check.
    storeWhereMissing(gradientKey, QVariant::fromValue(defaultGradient()));
    const Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    if (m_lookup.isNull())
        return input;
    const auto sampler = QVXExtension::samplerWithNonNilImage(input);
    platform::imaging::SamplerOptions lookupOptions;
    // Positions past either end take the end colour, and nearest filtering keeps neighbouring
    // entries from being mixed.
    lookupOptions.wrap = platform::imaging::SamplerOptions::Wrap::Clamp;
    lookupOptions.filter = platform::imaging::SamplerOptions::Filter::Nearest;
    const auto lookup = QVXExtension::samplerWithNonNilImage(m_lookup, lookupOptions);
    if (!sampler || !lookup)
        return input;
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = input.extent();
    const QRectF lookupExtent = m_lookup.extent();
    options.regionOfInterest = [lookupExtent](int samplerIndex, const QRectF &destination) {
        // Sampler 1 is the lookup image, whose reads do not follow the output position, so its
        // whole extent is asked for; the picture needs just the destination rectangle.
        return samplerIndex == 1 ? lookupExtent : destination;
    };
    return applyKernel(kernel(), input.extent(), {*sampler, *lookup, adjustmentFor(colourInput(colorKey))}, options);
}
