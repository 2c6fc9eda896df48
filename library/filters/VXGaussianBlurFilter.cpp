/*
 * Wraps the engine's blur and edge clamp, setting their inputs afresh on each render. outputImage
 * feeds the picture to the blur directly or through the clamp, and crops the result when it was
 * clamped or comes back unbounded. The owned filters are changed inside a const method, so one
 * instance must not render on two threads at once.
 */
#include "library/filters/VXGaussianBlurFilter.h"

#include "platform/imaging/Extent.h"

using platform::imaging::Filter;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
const QString forceInsideKey = QStringLiteral("forceInside");
// A blur output this large (width plus height) counts as unbounded.
constexpr double unboundedSize = 100000;
}  // namespace

void VXGaussianBlurFilter::registerClassOnce()
{
    registerClass<VXGaussianBlurFilter>(className);
    registerInputKeys(className, {imageKey, radiusKey});
}

VXGaussianBlurFilter::VXGaussianBlurFilter()
    : VXFilter(className), m_gaussianBlur(Filter::make(QStringLiteral("CIGaussianBlur"))),
      m_affineClamp(Filter::make(QStringLiteral("CIAffineClamp")))
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(radiusKey, {{attribute::Type, attribute::TypeDistance}});
    // No input, but settable by name from an effect's settings.
    declareInput(forceInsideKey, {{attribute::Default, false}});
    if (m_affineClamp) {
        m_affineClamp->setDefaults();
        // The identity transform: the clamp extends the edges and moves nothing.
        m_affineClamp->setValue(QStringLiteral("inputTransform"), QTransform());
    }
}

QVariantMap VXGaussianBlurFilter::attributes() const
{
    QVariantMap all = m_gaussianBlur ? m_gaussianBlur->attributes() : VXFilter::attributes();
    QVariantMap radius = all.value(radiusKey).toMap();
    radius.insert(attribute::Maximum, maximumLength);
    all.insert(radiusKey, radius);
    // The entry comes from this filter's own declaration, as the owned blur has no such input.
    all.insert(forceInsideKey, VXFilter::attributes().value(forceInsideKey));
    return all;
}

void VXGaussianBlurFilter::setDefaults()
{
    if (m_gaussianBlur)
        m_gaussianBlur->setDefaults();
}

Image VXGaussianBlurFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    if (!m_gaussianBlur || !m_affineClamp || input.isNull())
        return {};
    const QVariant radius = value(radiusKey);
    // An unset radius is passed on unset, since converting it would turn it into 0.
    m_gaussianBlur->setValue(radiusKey, radius.isValid() ? QVariant(boundedLength(radius.toDouble())) : QVariant());
    if (value(forceInsideKey).toBool()) {
        m_affineClamp->setValue(imageKey, QVariant::fromValue(input));
        m_gaussianBlur->setValue(imageKey, QVariant::fromValue(m_affineClamp->outputImage()));
        // Clamping makes the extent infinite, so the crop is what gives a finite picture back.
        return m_gaussianBlur->outputImage().cropped(input.extent());
    }
    m_gaussianBlur->setValue(imageKey, QVariant::fromValue(input));
    const Image blurred = m_gaussianBlur->outputImage();
    const QRectF bounds = blurred.extent();
    // A 4000 by 3000 result sums to 7000 and is returned uncut.
    if (bounds.width() + bounds.height() < unboundedSize)
        return blurred;
    const double r = boundedLength(radius.toDouble());
    // A 200 by 100 input with radius 10 grows by 30 on each side, to 260 by 160.
    return blurred.cropped(platform::imaging::extent::outset(input.extent(), 3 * r, 3 * r));
}
