#include "application/LMEnvironment.h"

#include "platform/imaging/Context.h"

#include <cmath>

LMEnvironment &LMEnvironment::standard()
{
    static LMEnvironment environment;
    return environment;
}

QImage LMEnvironment::textureWithCiImage(const platform::imaging::Image &image, const QColorSpace &colorSpace) const
{
    if (image.isNull())
        return {};
    const QRectF extent = image.extent();
    if (!std::isfinite(extent.width()) || !std::isfinite(extent.height()) || extent.isEmpty())
        return {};
    QImage texture = platform::imaging::Context().render(image, extent.toAlignedRect());
    if (texture.isNull())
        return {};
    texture = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (colorSpace.isValid() && texture.colorSpace().isValid() && colorSpace != texture.colorSpace())
        texture.convertToColorSpace(colorSpace);
    return texture;
}
