/*
 * Builds a full canvas around a centred picture, working from the bottom layer up. outputImage()
 * moves both images to the origin, derives all sizes from sizeFactor(), and composes the soft
 * layers on a reduced copy of the canvas. There the blurred background is burned with a turned
 * copy of the picture, then covered by a shadow and a blurred rim. The result is enlarged once and
 * the sharp picture laid over it at full size. Lengths used on the reduced copy must be divided by
 * the reduction, or the look would change with it.
 */
#include "library/compositing/VXArtisticExtend.h"

#include "library/compositing/VXAdjustableBlendFilter.h"

#include <QTransform>

#include <cmath>

using platform::imaging::Filter;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {

Image blurred(const Image &image, double radius)
{
    // Gives a null image when the blur filter cannot be made.
    const auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    if (!blur)
        return {};
    blur->setValue(VXFilter::imageKey, QVariant::fromValue(image));
    blur->setValue(VXFilter::radiusKey, radius);
    return blur->outputImage();
}

}  // namespace

void VXArtisticExtend::registerClassOnce()
{
    registerClass<VXArtisticExtend>(className);
    registerForCopying(className, {imageKey, backgroundKey, rotateKey, motionBlurKey});
}

VXArtisticExtend::VXArtisticExtend() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(rotateKey, {});
    declareInput(motionBlurKey, {});
}

double VXArtisticExtend::sizeFactor(const QSizeF &canvas)
{
    // A canvas of 1920 by 1080 gives 1.44. The lower limit of 0.5 takes hold below 250,000 pixels,
    // such as 500 by 500.
    return std::max(std::sqrt(canvas.width() * canvas.height()) / 1000, 0.5);
}

QRectF VXArtisticExtend::rimRect(const QSizeF &canvas, const QSizeF &picture)
{
    // A picture of 500 by 1000 on a canvas of 1000 by 1000 has a rim of 4 and gives (246, -4, 508,
    // 1008). The rectangle may thus reach past the canvas, and the render crops it later.
    const double rim = std::ceil(4 * sizeFactor(canvas));
    const double dx = (canvas.width() - picture.width()) / 2;
    const double dy = (canvas.height() - picture.height()) / 2;
    return QRectF(dx - rim, dy - rim, picture.width() + 2 * rim, picture.height() + 2 * rim);
}

Image VXArtisticExtend::imageAtOrigin(const QString &key) const
{
    const Image image = imageValue(key);
    const QPointF origin = image.extent().topLeft();
    if (std::abs(origin.x()) + std::abs(origin.y()) < 1)
        return image;
    const Image moved = image.transformed(QTransform::fromTranslate(-origin.x(), -origin.y()));
    // One thread configures and renders a filter at a time, so a render may keep the move.
    const_cast<VXArtisticExtend *>(this)->setValue(key, QVariant::fromValue(moved));
    return moved;
}

Image VXArtisticExtend::outputImage() const
{
    if (imageValue(imageKey).isNull() || imageValue(backgroundKey).isNull())
        return {};
    const Image background = imageAtOrigin(backgroundKey);
    const Image picture = imageAtOrigin(imageKey);
    const QSizeF canvas = background.extent().size();
    const QSizeF pictureSize = picture.extent().size();
    if (canvas.isEmpty() || pictureSize.isEmpty())
        return {};
    const QRectF canvasRect(QPointF(0, 0), canvas);
    const double s = sizeFactor(canvas);
    const double dx = (canvas.width() - pictureSize.width()) / 2;
    const double dy = (canvas.height() - pictureSize.height()) / 2;
    const Image placed = picture.transformed(QTransform::fromTranslate(dx, dy));

    // Everything under the sharp picture is soft (the smallest blur is 5 s), so it is composed on
    // a copy reduced by a power of two up to 2 s and read back up once: a large screen then costs
    // a sixteenth of the blurring and blending.
    double reduction = 1;
    // Ends with the largest power of two that is not above 2 s, or 1. A canvas of 3840 by 2160 has
    // s = 2.88 and a reduction of 4, so smallS is 0.72; it always stays from 0.5 up to just under
    // 1.
    while (2 * reduction <= 2 * s)
        reduction *= 2;
    const QTransform down = QTransform::fromScale(1 / reduction, 1 / reduction);
    const QSizeF small = canvas / reduction;
    const QRectF smallRect(QPointF(0, 0), small);
    const double smallS = s / reduction;
    const QRectF rim = down.mapRect(rimRect(canvas, pictureSize));

    QTransform turn;
    // Sends (x, y) to (width - x, height - y), a half turn that maps the reduced canvas onto
    // itself.
    if (value(rotateKey).toBool())
        turn = QTransform(-1, 0, 0, -1, small.width(), small.height());
    // Clamping continues the edge pixels outwards, so the blurs do not mix transparency in along
    // the borders. What is made from it has to be cropped again.
    const Image clampedBackground = background.transformed(down).transformed(turn).clampedToExtent();

    // The radius is rounded at full size and then divided: for s = 2.88 it is 29 / 4 = 7.25 here,
    // which looks like 29 after the enlargement.
    Image outer = blurred(clampedBackground, std::round(10 * s) / reduction);
    if (value(motionBlurKey).toBool()) {
        // If the motion blur cannot be made, the Gaussian blur above serves alone.
        if (const auto motion = Filter::make(QStringLiteral("CIMotionBlur"))) {
            motion->setValue(imageKey, QVariant::fromValue(outer));
            motion->setValue(radiusKey, std::round(100 * s) / reduction);
            motion->setValue(QStringLiteral("inputAngle"), 0.0);
            outer = motion->outputImage().cropped(smallRect);
        }
    }
    const Image rimFill = blurred(clampedBackground, 20 * smallS).cropped(rim);

    // Stretched over the whole canvas and turned by 180 degrees.
    const QTransform stretchAndTurn(-small.width() / pictureSize.width(), 0, 0, -small.height() / pictureSize.height(),
                                    small.width(), small.height());
    // The transform relies on the picture starting at the origin, as imageAtOrigin() arranged: its
    // corner (0, 0) goes to the far corner of the reduced canvas and its far corner to (0, 0).
    const Image mirrored = blurred(picture.transformed(stretchAndTurn).clampedToExtent(), std::round(50 * s) / reduction);

    // The turned picture is the upper layer and the blurred background the lower one. By default
    // the output takes the upper image's extent, which clamping has widened, hence the crop to the
    // reduced canvas.
    VXAdjustableBlendFilter burn;
    burn.setDefaults();
    burn.setValue(QStringLiteral("inputBlendName"), QStringLiteral("colorBurn"));
    burn.setValue(imageKey, QVariant::fromValue(mirrored));
    burn.setValue(backgroundKey, QVariant::fromValue(outer));
    burn.setValue(intensityKey, 0.7);
    const Image burned = burn.outputImage().cropped(smallRect);

    // The black area is as large as the rim and lies beneath it, so what shows of the shadow is
    // mainly the soft edge that the blur spreads outside.
    const Image shadow = blurred(Image::fromColour(QColor(0, 0, 0)).cropped(rim), 15 * smallS);
    // Cropping and clamping come before the enlargement, so that interpolation at the canvas
    // border meets repeated edge pixels instead of transparent ones. The last crop cuts the
    // overhang off.
    const Image backdrop = rimFill.composited(shadow.composited(burned))
                               .cropped(smallRect)
                               .clampedToExtent()
                               .transformed(QTransform::fromScale(reduction, reduction));
    return placed.composited(backdrop).cropped(canvasRect);
}
