/*
 * Builds the shadow by chaining a blur and an inversion, and returns a null image as soon as a
 * step cannot be done.
 */
#include "library/compositing/InnerShadow.h"

#include "library/filters/VXFilter.h"

#include <algorithm>

using platform::imaging::Image;

Image innerShadowOf(const Image &border, const QRectF &picture, double shadowWidth)
{
    // Written as a negation so that a NaN width is turned away too.
    if (border.isNull() || !(shadowWidth > 0))
        return {};
    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    const auto invert = platform::imaging::Filter::make(QStringLiteral("CIColorInvert"));
    if (!blur || !invert)
        return {};
    blur->setValue(VXFilter::imageKey, QVariant::fromValue(border));
    // A width of 0.05 on a 400 by 300 picture gives a radius of 15.
    blur->setValue(VXFilter::radiusKey, shadowWidth * std::min(picture.width(), picture.height()));
    const Image blurred = blur->outputImage();
    if (blurred.isNull())
        return {};
    invert->setValue(VXFilter::imageKey, QVariant::fromValue(blurred));
    return invert->outputImage().cropped(picture);
}
