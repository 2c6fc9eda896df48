/*
 * Lays a textured ring around an image, following its shape, with an inner shadow on the image
 * itself. The output is built in stages: the image is dilated into a ring mask, the mask feeds
 * both the inner shadow and the texturizing filter, and the resulting frame is composited over the
 * shaded image. Mask, shadow and frame are cached and built on demand, so a setter has to empty
 * the caches that depend on its value. The texture name and colour live in the inner texturizing
 * filter, the other inputs in the base class.
 */
#include "library/frames/VXShapedBorderFilter.h"

#include "library/compositing/InnerShadow.h"
#include "library/filters/CheckedSampler.h"
#include "library/frames/VXTextureCatalog.h"
#include "library/resources/RectangleFunctions.h"

#include <algorithm>
#include <cmath>

using platform::imaging::Image;
using platform::imaging::Kernel;
using QVXExtension::samplerWithNonNilImage;
namespace attribute = platform::imaging::attribute;

namespace {

// An omitted regionOfInterest stays an empty callback, as in the shadow multiplication of
// outputImage().
Kernel::ApplyOptions optionsOver(const QRectF &rect, Kernel::RegionOfInterest regionOfInterest = {})
{
    Kernel::ApplyOptions options;
    options.domain = rect;
    options.regionOfInterest = std::move(regionOfInterest);
    return options;
}

}  // namespace

void VXShapedBorderFilter::registerClassOnce()
{
    registerClass<VXShapedBorderFilter>(className);
    // The width is an input too: without it neither effects nor copies would carry it.
    registerInputKeys(className, {imageKey, VXTexturizeFilter::textureNameKey, widthKey, textureScaleKey, shadowWidthKey});
    registerForCopying(className, {colorKey, canvasProportionKey});
}

VXShapedBorderFilter::VXShapedBorderFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(widthKey, {{attribute::Default, 0.0}, {attribute::Minimum, 0.0}, {attribute::Maximum, largestWidth},
                            {attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, largestWidth}});
    declareInput(textureScaleKey, {{attribute::Default, 1.0}, {attribute::SliderMinimum, 0.1}, {attribute::SliderMaximum, 1.9}});
    declareInput(shadowWidthKey, {{attribute::Default, 0.0}, {attribute::Minimum, 0.0}, {attribute::Maximum, largestShadowWidth}});
    declareInput(canvasProportionKey, {{attribute::Type, attribute::TypeScalar}});
    VXFilter::setValue(canvasProportionKey, 1.0);
    VXFilter::setValue(widthKey, smallestWidth);
    // The texturizing filter is always handed the ring mask from cachedMask(), so this is set once
    // here.
    m_texturize.setValue(VXTexturizeFilter::imageIsMaskKey, true);
}

// The texture choices come from the shared catalogue at each call; with an empty catalogue
// names.value(0) yields an empty default instead of failing.
QVariantMap VXShapedBorderFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    const QStringList &names = VXTextureCatalog::sharedTextureNames();
    all.insert(VXTexturizeFilter::textureNameKey, QVariantMap{{attribute::Choices, names}, {attribute::Default, names.value(0)}});
    return all;
}

// These two keys are forwarded because setValue() stores them in m_texturize alone; the base class
// would not know their current values.
QVariant VXShapedBorderFilter::value(const QString &key) const
{
    if (key == VXTexturizeFilter::textureNameKey || key == colorKey)
        return m_texturize.value(key);
    return VXFilter::value(key);
}

// Reads a stored number and returns the fallback if it is missing, not convertible, infinite or
// NaN, so the pixel arithmetic built on it starts from a finite value.
double VXShapedBorderFilter::number(const QString &key, double fallback) const
{
    bool ok = false;
    const double stored = VXFilter::value(key).toDouble(&ok);
    return ok && std::isfinite(stored) ? stored : fallback;
}

void VXShapedBorderFilter::setValue(const QString &key, const QVariant &value)
{
    // Finiteness is tested before clamping because std::clamp cannot bound a NaN. A shadow width
    // of -3 becomes 0, and text that is no number becomes the fallback.
    const auto held = [&value](double fallback, double lowest, double highest) {
        bool ok = false;
        const double given = value.toDouble(&ok);
        return std::clamp(ok && std::isfinite(given) ? given : fallback, lowest, highest);
    };
    if (key == imageKey) {
        const Image image = value.value<Image>();
        // Setting the same image node again keeps all caches; a different one empties them through
        // setCachedMask().
        if (image.node() == imageValue(imageKey).node())
            return;
        VXFilter::setValue(key, image.isNull() ? QVariant() : QVariant::fromValue(image));
        setCachedMask({});
    } else if (key == widthKey) {
        // Documents and the pasteboard set this, and the ring's rectangle grows with it.
        VXFilter::setValue(key, held(0.0, smallestWidth, largestWidth));
        setCachedMask({});
    } else if (key == textureScaleKey) {
        if (VXFilter::value(key) == value)
            return;
        VXFilter::setValue(key, value);
        m_cachedFrame = {};
    } else if (key == shadowWidthKey) {
        // The shadow's blur grows with it.
        const double width = held(0.0, 0.0, largestShadowWidth);
        // The comparison uses the clamped width, so two different values beyond the maximum count
        // as the same and keep the shadow.
        if (VXFilter::value(key) == QVariant(width))
            return;
        VXFilter::setValue(key, width);
        m_cachedShadow = {};
    } else if (key == VXTexturizeFilter::textureNameKey) {
        m_texturize.setValue(key, value);
        if (!value.isNull())
            postSettingsChanged();
        m_cachedFrame = {};
    } else if (key == colorKey) {
        m_texturize.setValue(key, value);
        m_cachedFrame = {};
    } else {
        VXFilter::setValue(key, value);
    }
}

// Frame and shadow are derived from the mask and must go whenever it changes. A null mask always
// empties all three, which is how setValue() invalidates them.
void VXShapedBorderFilter::setCachedMask(const Image &mask) const
{
    if (!mask.isNull() && mask.node() == m_cachedMask.node())
        return;
    m_cachedMask = mask;
    m_cachedFrame = {};
    m_cachedShadow = {};
}

// A width of 10 at a canvas proportion of 0.25 gives 2.5, which rounds to 3. The clamp comes
// before the conversion to int, since converting an out-of-range double is undefined, and it keeps
// the border at least one pixel wide.
int VXShapedBorderFilter::borderPixels() const
{
    const double pixels = std::round(number(widthKey, smallestWidth) * number(canvasProportionKey, 1.0));
    return int(std::clamp(pixels, 1.0, maximumLength));
}

// Splits a wide dilation into passes of halving reach, ending with the first one of at most 1. For
// a ring width of 5 the halves are 2.5, 1.25 and 0.625 with steps 3, 2 and 1; the first uses
// pixelRing16, the others pixelRing4. Widths up to 1 need no pass.
QList<VXShapedBorderFilter::DilationPass> VXShapedBorderFilter::dilationPasses(int ringWidth)
{
    QList<DilationPass> passes;
    if (ringWidth <= 1)
        return passes;
    for (double half = ringWidth / 2.0;; half /= 2) {
        const QString kernelName = half > 16 ? QStringLiteral("pixelRing32")
                                   : half > 2 ? QStringLiteral("pixelRing16")
                                              : QStringLiteral("pixelRing4");
        passes.append({half, int(std::ceil(half)), kernelName});
        if (half <= 1)
            return passes;
    }
}

// A dilated pixel depends on neighbours up to one step away, so the source region is the
// destination grown by that step.
QRectF VXShapedBorderFilter::outerMaskRegionOf(int, const QRectF &destination, double step)
{
    return VXCGRectOutset(destination, step);
}

// Sampler 1 is the original image, read at the destination itself; sampler 0, the dilated image,
// is requested with one extra pixel around it.
QRectF VXShapedBorderFilter::innerMaskRegionOf(int sampler, const QRectF &destination)
{
    return sampler == 1 ? destination : VXCGRectOutset(destination, 1);
}

// Returns the cached mask or builds it from the image; without an image the result is null.
Image VXShapedBorderFilter::cachedMask() const
{
    const Image image = imageValue(imageKey);
    if (!m_cachedMask.isNull() || image.isNull())
        return m_cachedMask;
    const int ringWidth = borderPixels() - 1;
    QRectF rect = image.extent();
    Image dilated = image;
    for (const DilationPass &pass : dilationPasses(ringWidth)) {
        // The rectangle grows with each pass so that pixels spread by the earlier ones are not cut
        // off.
        rect = VXCGRectOutset(rect, pass.step);
        const auto sampler = samplerWithNonNilImage(dilated);
        if (!sampler)
            return {};
        const double step = pass.step;
        dilated = applyKernel(kernelWithName(pass.kernelName), rect, {*sampler, pass.half},
                              optionsOver(rect, [step](int index, const QRectF &destination) {
                                  return outerMaskRegionOf(index, destination, step);
                              }));
    }
    // The steps are rounded up, so the dilated rectangle can be larger than the ring: for a width
    // of 5 they add up to 6. The final mask is therefore confined to the exact ring width.
    const QRectF ringRect = VXCGRectOutset(image.extent(), ringWidth);
    const auto outer = samplerWithNonNilImage(dilated);
    const auto inner = samplerWithNonNilImage(image);
    if (!outer || !inner)
        return {};
    setCachedMask(applyKernel(kernelWithName(QStringLiteral("maskByCuttingImage")), ringRect, {*outer, *inner},
                              optionsOver(ringRect, innerMaskRegionOf)));
    return m_cachedMask;
}

Image VXShapedBorderFilter::cachedShadow() const
{
    const Image image = imageValue(imageKey);
    // A null result is not remembered as done, so the next call tries again.
    if (m_cachedShadow.isNull() && !image.isNull())
        m_cachedShadow = innerShadowOf(cachedMask(), image.extent(), number(shadowWidthKey, 0.0));
    return m_cachedShadow;
}

Image VXShapedBorderFilter::cachedFrame() const
{
    if (!m_cachedFrame.isNull())
        return m_cachedFrame;
    const Image ring = cachedMask();
    if (ring.isNull())
        return {};
    // The cast lets this const method configure its helper filter. Scale and proportion are read
    // here only while the frame is rebuilt, so a new scale shows only after m_cachedFrame has been
    // emptied.
    auto &texturize = const_cast<VXTexturizeFilter &>(m_texturize);
    texturize.setValue(VXTexturizeFilter::fillModeKey, int(VXTexturizeFilter::patternFillMode));
    texturize.setValue(VXTexturizeFilter::textureWidthKey, number(textureScaleKey, 1.0) * number(canvasProportionKey, 1.0));
    texturize.setValue(imageKey, QVariant::fromValue(ring));
    m_cachedFrame = texturize.outputImage();
    return m_cachedFrame;
}

Image VXShapedBorderFilter::outputImage() const
{
    const Image image = imageValue(imageKey);
    if (image.isNull())
        return {};
    Image base = image;
    // The shadow is multiplied in within the image's own extent, before the frame goes on top;
    // without a shadow the plain image is the base.
    if (const Image shadow = cachedShadow(); !shadow.isNull())
        base = applyKernel(kernelWithName(QStringLiteral("innerMultiply")), image.extent(),
                           {platform::imaging::Sampler(image), platform::imaging::Sampler(shadow)}, optionsOver(image.extent()));
    // If the ring could not be made or the compositing filter is unavailable, the image is still
    // returned, without its frame.
    const Image frame = cachedFrame();
    const auto over = platform::imaging::Filter::make(QStringLiteral("CISourceOverCompositing"));
    if (frame.isNull() || !over)
        return base;
    over->setValue(imageKey, QVariant::fromValue(frame));
    over->setValue(backgroundKey, QVariant::fromValue(base));
    return over->outputImage();
}
