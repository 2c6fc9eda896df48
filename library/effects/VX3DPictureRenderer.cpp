#include "library/effects/VX3DPictureRenderer.h"

#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VXSpriteQuad.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"

#include <QColorSpace>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <vector>

using platform::imaging::Image;

namespace {

// Pictures blend as their sRGB-encoded values, as the export renderer's and the canvas's do;
// in 16 bits, so that layers blended one over another round once, when the drawing is shown.
QImage toBlended(const QImage &bitmap)
{
    return bitmap.convertToFormat(QImage::Format_RGBA64_Premultiplied);
}

// The opaque drawing back in 8-bit sRGB.
QImage toShown(const QImage &blended)
{
    QImage shown = blended.convertToFormat(QImage::Format_RGB32);
    shown.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return shown;
}

// The recipe rendered into 8-bit premultiplied sRGB; null for an endless or empty one.
QImage rendered(const Image &image)
{
    const QRectF extent = image.isNull() ? QRectF() : image.extent();
    if (image.isNull() || platform::imaging::extent::isInfinite(extent) || extent.isEmpty())
        return {};
    return platform::imaging::Context().render(image, extent.toAlignedRect());
}

// The sprite's picture in 8-bit sRGB: its bitmap, or its recipe rendered at the quad's size.
QImage pictureOf(const QVariantMap &sprite, const QSizeF &quad)
{
    QImage picture = sprite.value(QStringLiteral("picture")).value<QImage>();
    if (picture.isNull()) {
        const Image image = VX3DRenderer::spriteImage(sprite);
        const QRectF extent = image.isNull() ? QRectF() : image.extent();
        if (!image.isNull() && !platform::imaging::extent::isInfinite(extent) && extent.width() > 0 && extent.height() > 0)
            picture = rendered(image.transformed(QTransform::fromTranslate(-extent.x(), -extent.y())
                                                 * QTransform::fromScale(quad.width() / extent.width(),
                                                                         quad.height() / extent.height())));
    }
    if (picture.colorSpace().isValid() && picture.colorSpace() != QColorSpace(QColorSpace::SRgb))
        picture.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return picture;
}

// A sprite as it is drawn: its picture, where its corners land (output rows from the top) and
// the depth of its centre.
struct Drawn {
    QImage picture;
    QPolygonF corners;
    double depth = 0;
};

}  // namespace

Image VX3DPictureRenderer::imageWithSize(const QSizeF &size, const Image &background, bool isPreview)
{
    const int width = int(size.width()), height = int(size.height());
    if (width <= 0 || height <= 0)
        return {};
    const VXSpriteQuad quads(depthFactor(), size.width() * 0.5, width, height);
    std::vector<Drawn> drawn;
    for (const QVariantMap &sprite : spriteDescriptions()) {
        Drawn shown;
        for (const VXPoint3D &corner : quads.corners(sprite)) {
            const std::optional<QPointF> point = quads.projected(corner);
            // A quad reaching the eye's plane has no flat picture: the export renderer draws it.
            if (!point) {
                VX3DGLRenderer everything;
                everything.setDepthFactor(depthFactor());
                for (const QVariantMap &each : spriteDescriptions())
                    everything.addSprite(each);
                return everything.imageWithSize(size, background, isPreview);
            }
            shown.corners.append(QPointF(point->x(), height - point->y()));
            shown.depth += corner.z / 4;
        }
        const QImage picture = pictureOf(sprite, quads.size(sprite));
        if (picture.isNull())
            continue;
        shown.picture = toBlended(picture);
        drawn.push_back(std::move(shown));
    }
    // The farthest first; a sprite later in the list goes over an earlier one at the same depth.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn &a, const Drawn &b) { return a.depth < b.depth; });

    // The background scaled to the output's width and centred, over white.
    QImage backdrop(width, height, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::white);
    {
        QPainter painter(&backdrop);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF extent = background.isNull() ? QRectF() : background.extent();
        if (!m_backgroundPicture.isNull()) {
            painter.drawImage(QRectF(0, 0, width, height), m_backgroundPicture);
        } else if (!extent.isEmpty() && !platform::imaging::extent::isInfinite(extent)) {
            const double scale = width / extent.width();
            painter.drawImage(0, 0, rendered(background.transformed(
                QTransform::fromTranslate(-extent.center().x(), -extent.center().y()) * QTransform::fromScale(scale, scale)
                * QTransform::fromTranslate(width / 2.0, height / 2.0)).cropped(QRectF(0, 0, width, height))));
        }
    }
    QImage output = toBlended(backdrop);
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Drawn &shown : drawn) {
        const QRectF whole(QPointF(0, 0), shown.picture.size());
        // Picture corners in the order of the quad's: lower left, upper left, upper right, lower right.
        const QPolygonF from{whole.bottomLeft(), whole.topLeft(), whole.topRight(), whole.bottomRight()};
        QTransform toOutput;
        if (!QTransform::quadToQuad(from, shown.corners, toOutput))
            continue;
        painter.setTransform(toOutput);
        painter.drawImage(QPointF(0, 0), shown.picture);
    }
    painter.end();
    return Image::fromBitmap(toShown(output));
}
