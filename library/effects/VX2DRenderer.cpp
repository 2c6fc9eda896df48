#include "library/effects/VX2DRenderer.h"

#include "library/effects/VX3DRenderer.h"
#include "platform/imaging/Filter.h"

#include <QTransform>

using platform::imaging::Filter;
using platform::imaging::Image;

Image VX2DRenderer::imageOfSize(const QSizeF &size, const Image &background) const
{
    const double width = size.width(), height = size.height();
    Image result = background;
    const std::shared_ptr<Filter> sourceOver = Filter::make(QStringLiteral("CISourceOverCompositing"));
    for (const QVariantMap &sprite : m_spriteDescriptions) {
        Image picture = VX3DRenderer::spriteImage(sprite);
        // A sprite without a picture adds nothing (the filter would answer no image at all).
        if (picture.isNull() || !sourceOver)
            continue;
        const QRectF extent = picture.extent();
        picture = picture.transformed(QTransform::fromTranslate(-extent.x(), -extent.y()));
        const double pictureWidth = extent.width(), pictureHeight = extent.height();
        const double centreX = width / 2 + width / 2 * VX3DRenderer::number(sprite, QStringLiteral("location.x"));
        const double centreY = height / 2 + width / 2 * VX3DRenderer::number(sprite, QStringLiteral("location.y"));
        const double pivotX = pictureWidth / 2 + pictureWidth * VX3DRenderer::number(sprite, QStringLiteral("anchorPoint.x")) / 2;
        const double pivotY = pictureHeight / 2 + pictureHeight * VX3DRenderer::number(sprite, QStringLiteral("anchorPoint.y")) / 2;
        const double angle = VX3DRenderer::number(sprite, QStringLiteral("rotation.z")) / 180 * 3.141592653589793;
        // The pivot to the origin, turned, then put where the unturned picture is centred.
        const QTransform placement = QTransform::fromTranslate(-pivotX, -pivotY) * QTransform().rotateRadians(angle)
            * QTransform::fromTranslate(centreX - pictureWidth / 2 + pivotX, centreY - pictureHeight / 2 + pivotY);
        sourceOver->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(result));
        sourceOver->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture.transformed(placement)));
        result = sourceOver->outputImage();
    }
    return result.cropped(QRectF(0, 0, width, height));
}
