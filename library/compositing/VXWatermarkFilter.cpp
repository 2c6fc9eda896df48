/*
 * Sizes a watermark bitmap to suit the background, places it, and leaves the mixing to an inner
 * blend filter. setValue sends a setting either to that filter, under a translated key, or to this
 * one's own storage, and value reads it back by the same translation. outputImage fetches the
 * placed stamp from cachedImage, hands it to the blend filter and crops the result to the
 * background.
 */
#include "library/compositing/VXWatermarkFilter.h"

#include "library/compositing/VXAdjustableBlendFilter.h"
#include "platform/foundation/Bundle.h"
#include "platform/imaging/ImageFile.h"

#include <QPainter>

#include <cmath>

using platform::imaging::Image;

namespace {
const QString blendNameInput = QStringLiteral("inputBlendName");

// Keys kept in the inner blend filter, under its own names. The picture an effect chain hands on
// arrives as inputImage: it is the one marked.
QString innerKey(const QString &key)
{
    // Both keys end in the blend's background slot, so the one written last counts.
    if (key == VXFilter::backgroundKey || key == VXFilter::imageKey)
        return VXFilter::backgroundKey;
    if (key == VXWatermarkFilter::opacityKey)
        return VXFilter::intensityKey;
    if (key == VXWatermarkFilter::blendNameKey)
        return blendNameInput;
    // An empty result sends value and setValue to this filter's own storage.
    return {};
}
// An effect's stored settings name the stamp by its place among the program's resources and give
// a rectangle as four numbers (x, y, width, height); the filter keeps the picture and the rectangle.
QVariant readableValue(const QString &key, const QVariant &value)
{
    // Just strings are looked up; an image passes through. A name with no resource gives an
    // invalid value, which cachedImage reads as a null watermark.
    if (key == VXWatermarkFilter::watermarkKey && value.typeId() == QMetaType::QString) {
        const std::optional<QString> path = platform::foundation::Bundle::main().pathForResource(value.toString());
        return path ? QVariant::fromValue(platform::imaging::ImageFile::decode(*path)) : QVariant();
    }
    const bool rect = key == VXWatermarkFilter::minRectKey || key == VXWatermarkFilter::maxRectKey;
    if (rect && value.typeId() == QMetaType::QVariantList) {
        const QVariantList numbers = value.toList();
        if (numbers.size() != 4)
            return QVariant();
        return QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(), numbers[3].toDouble());
    }
    return value;
}

}  // namespace

void VXWatermarkFilter::registerClassOnce()
{
    registerClass<VXWatermarkFilter>(className);
    registerForCopying(className, {backgroundKey, opacityKey, minSizeKey, maxSizeKey, minRectKey, maxRectKey, watermarkKey,
                                   blendNameKey, gravityKey});
}

VXWatermarkFilter::VXWatermarkFilter() : VXFilter(className), m_blend(std::make_unique<VXAdjustableBlendFilter>())
{
    for (const QString &key : {watermarkKey, minSizeKey, maxSizeKey, minRectKey, maxRectKey, gravityKey})
        declareInput(key, {});
    declareInput(backgroundKey, {});
    declareInput(imageKey, {});
    declareInput(opacityKey, {});
    declareInput(blendNameKey, {});
    m_blend->setDefaults();
    m_blend->setValue(QStringLiteral("inputUseExtent"), 1);
}

// Defined here because deleting the blend filter needs its full type, which the header only
// declares.
VXWatermarkFilter::~VXWatermarkFilter() = default;

double VXWatermarkFilter::interpolation(double linearSize, double minSize, double maxSize)
{
    // The fallback of 1 avoids a division by zero. With sizes 1000 and 3000, a linear size of 1500
    // gives 500 / 2000 = 0.25.
    const double range = maxSize > minSize ? maxSize - minSize : 1;
    return std::max(0.0, std::min(range, linearSize - minSize)) / range;
}

QRectF VXWatermarkFilter::completed(const QRectF &rect, const QSizeF &watermark)
{
    QRectF result = rect;
    if (rect.width() > 0 && rect.height() > 0)
        return result;
    // With a 200 x 100 watermark, a rectangle 0 wide and 50 high becomes 200 * 50 / 100 = 100
    // wide. Both sides of the watermark must be above zero, which cachedImage checks first.
    if (rect.height() > 0)
        result.setWidth(watermark.width() * rect.height() / watermark.height());
    else
        result.setHeight(watermark.height() * rect.width() / watermark.width());
    return result;
}

QRectF VXWatermarkFilter::stampRect(const QSizeF &background, const QSizeF &watermark, double t, const QRectF &minRect,
                                    const QRectF &maxRect, int gravity)
{
    const QRectF small = completed(minRect, watermark);
    const QRectF large = completed(maxRect, watermark);
    const auto lerp = [t](double a, double b) { return a + t * (b - a); };
    const double w = lerp(small.width(), large.width());
    const double h = lerp(small.height(), large.height());
    const double marginX = lerp(small.x(), large.x());
    const double marginY = lerp(small.y(), large.y());
    // The rectangles' x and y are margins from the anchored edge, unused when centred. On a
    // background 1000 wide, a stamp of 200 with margin 20 starts at 20 (left), 780 (right) or 400
    // (centred). Left wins over right, and bottom over top, if both bits are set.
    const double x = (gravity & 8) ? marginX : (gravity & 16) ? background.width() - w - marginX : (background.width() - w) / 2;
    const double y = (gravity & 4) ? marginY : (gravity & 2) ? background.height() - h - marginY : (background.height() - h) / 2;
    return QRectF(x, y, w, h);
}

void VXWatermarkFilter::setAdjustment(const QRectF &maxRect, const QSizeF &maxSize, const QRectF &minRect, const QSizeF &minSize)
{
    // The geometric mean, the same measure cachedImage takes of the background: 1600 x 900 gives
    // 1200.
    setValue(minSizeKey, std::sqrt(minSize.width() * minSize.height()));
    setValue(maxSizeKey, std::sqrt(maxSize.width() * maxSize.height()));
    setValue(minRectKey, minRect);
    setValue(maxRectKey, maxRect);
}

QVariant VXWatermarkFilter::value(const QString &key) const
{
    const QString inner = innerKey(key);
    return inner.isEmpty() ? VXFilter::value(key) : m_blend->value(inner);
}

void VXWatermarkFilter::setValue(const QString &key, const QVariant &value)
{
    const QString inner = innerKey(key);
    if (inner.isEmpty())
        VXFilter::setValue(key, readableValue(key, value));
    else
        m_blend->setValue(inner, value);
    // Tested after translation, so a picture arriving under either image key drops the stamp.
    if (inner == backgroundKey || key == watermarkKey)
        m_cached = {};
}

Image VXWatermarkFilter::cachedImage() const
{
    if (!m_cached.isNull())
        return m_cached;
    const QImage watermark = VXFilter::value(watermarkKey).value<QImage>();
    const Image background = m_blend->value(backgroundKey).value<Image>();
    // A watermark without area has no aspect to complete the rectangles with.
    if (watermark.isNull() || watermark.width() <= 0 || watermark.height() <= 0 || background.isNull())
        return {};
    const QSizeF canvas = background.extent().size();
    const double t = interpolation(std::sqrt(canvas.width() * canvas.height()), numberValue(minSizeKey), numberValue(maxSizeKey));
    const QRectF stamp = stampRect(canvas, watermark.size(), t, rectValue(minRectKey), rectValue(maxRectKey),
                                   int(numberValue(gravityKey)));
    // Whole pixels for the bitmap; a side under half a pixel rounds to 0 and yields no stamp.
    const QSize pixels(int(std::lround(stamp.width())), int(std::lround(stamp.height())));
    if (pixels.isEmpty())
        return {};
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), watermark);
    painter.end();
    // Placed on the background where it stands: a picture handed along an effect chain often
    // starts left of or below the origin (a frame or a shadow around it).
    const QPointF origin = background.extent().topLeft();
    m_cached = Image::fromBitmap(drawn).transformed(QTransform::fromTranslate(origin.x() + stamp.x(), origin.y() + stamp.y()));
    return m_cached;
}

Image VXWatermarkFilter::outputImage() const
{
    const Image background = m_blend->value(backgroundKey).value<Image>();
    // Set on the blend filter directly: this class's setValue would take imageKey for the
    // background.
    m_blend->setValue(imageKey, QVariant::fromValue(cachedImage()));
    const Image blended = m_blend->outputImage();
    // Cuts off whatever part of the stamp reaches past the background.
    return blended.isNull() ? blended : blended.cropped(background.extent());
}
