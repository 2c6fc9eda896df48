/*
 * Draws images through a QPainter, plain, tinted or as stretched nine-part templates, and makes
 * scaled copies. Template and rectangle drawing first measure the painter's pixel ratio, so that
 * the image can supply a bitmap of fitting resolution. Simple cases paint straight onto the
 * target; colour blending happens in an offscreen layer at the same ratio, where alpha compositing
 * keeps the colour inside the image's shape. The finished layer is then drawn into the target
 * rectangle.
 */
#include "Tessarine/foundation/ImageDrawing.h"

#include "Tessarine/foundation/BlendModePainter.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <array>
#include <cmath>

namespace Tessarine {

using platform::appkit::Image;
using platform::foundation::Bundle;
using platform::foundation::Log;

namespace {

// Pixels per unit of the painter's coordinates.
double pixelRatioOf(const QPainter &painter)
{
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform transform = painter.deviceTransform();
    // The determinant is the area scale, so its root is the length scale: 2 by 2 gives 4 and thus
    // 2, while an uneven 1 by 4 also gives 2. Rotation and mirroring do not affect it. The
    // device's own ratio serves only when the transform collapses to zero area.
    const double scale = std::sqrt(std::abs(transform.determinant()));
    return std::max(0.01, scale > 0 ? scale : device);
}

// A transparent layer covering the rectangle at the painter's pixel ratio, painted in the
// rectangle's coordinates.
QImage newLayer(const QRectF &rect, double ratio)
{
    // Rounded up so a partly covered pixel still has room (10.2 units at ratio 2 need 21 pixels),
    // and at least 1 because a QImage without width or height is null and cannot be painted on.
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * ratio))), std::max(1, int(std::ceil(rect.height() * ratio))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Maps the rectangle's top left corner to pixel (0, 0). The later translate() acts on points
// first: with the corner at (10, 20) and ratio 2, the point (13, 20) lands on pixel (6, 0).
void layerPainterSetup(QPainter &layerPainter, const QRectF &rect, double ratio)
{
    layerPainter.scale(ratio, ratio);
    layerPainter.translate(-rect.topLeft());
    layerPainter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void fillThroughShape(QImage &layer, const QColor &color)
{
    QPainter painter(&layer);
    // SourceIn replaces the colours but multiplies by the alpha already there, so a half
    // transparent pixel becomes half transparent in the new colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(layer.rect(), color);
}

// The layer's colours laid over by the colour with the blend mode, kept inside its own shape.
void blendColorOver(QImage &layer, const QColor &color, BlendMode mode)
{
    // Must be taken before the blend: the colour layer covers the full rectangle, and this copy's
    // alpha is what cuts the result back to the image's outline afterwards.
    QImage shape = layer;
    QImage colorLayer(layer.size(), QImage::Format_ARGB32_Premultiplied);
    colorLayer.fill(color);
    BlendModePainter::draw(layer, QRectF(layer.rect()), colorLayer, mode);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, shape);
}

}  // namespace

Image imageOrEmpty(const QString &name, const Bundle &mainBundle, const Bundle &frameworkBundle)
{
    if (auto image = Image::named(name, mainBundle))
        return *image;
    if (auto image = Image::named(name, frameworkBundle))
        return *image;
    Log::warning(QStringLiteral("Image %1 is missing.").arg(name));
    return Image();
}

void drawTemplate(QPainter &painter, const Image &image, const QRectF &rect, const QColor &fillColor,
                  std::optional<CompositingOperation> operation)
{
    const double ratio = pixelRatioOf(painter);
    const QImage bitmap = image.cgImage(ratio);
    if (bitmap.isNull() || rect.isEmpty())
        return;
    // Upper case measures the target rectangle, lower case the image in its own units, not in
    // bitmap pixels.
    const double X = rect.x(), Y = rect.y(), W = rect.width(), H = rect.height();
    const double w = image.size().width(), h = image.size().height();
    const auto insets = image.capInsets();
    const double t = insets.top, l = insets.left, b = insets.bottom, r = insets.right;
    // Without a stretchable middle in the image the middle bands have nothing to show.
    const bool middleColumn = w - l - r > 0;
    const bool middleRow = h - t - b > 0;
    // Stretch factor of the middle band: an image 30 wide with insets of 10 in a target 100 wide
    // gives 80 / 10 = 8.
    const double sx = middleColumn ? (W - l - r) / (w - l - r) : 0;
    const double sy = middleRow ? (H - t - b) / (h - t - b) : 0;

    // One column or row of the nine parts. start and length bound the visible piece; maskStart and
    // maskLength say where the whole image must lie for the right part of it to fall into that
    // piece.
    struct Band {
        double start, length, maskStart, maskLength;
        bool usable;
    };
    // With X = 0, W = 100, w = 30 and insets of 10, the middle mask starts at 10 - 10 * 8 = -70
    // and is 240 long, so the image's 10 to 20 lands on 10 to 90. The right mask starts at 70,
    // putting 20 to 30 on 90 to 100.
    const std::array<Band, 3> columns{Band{X, l, X, w, true}, Band{X + l, W - l - r, X + l - l * sx, sx * w, middleColumn},
                                      Band{X + W - r, r, X + W - w, w, true}};
    const std::array<Band, 3> rows{Band{Y, t, Y, h, true}, Band{Y + t, H - t - b, Y + t - t * sy, sy * h, middleRow},
                                   Band{Y + H - b, b, Y + H - h, h, true}};

    if (!operation) {
        // The colour through the shape: tint the small bitmap once and lay its nine parts out
        // straight, which is the same as clipping each piece to the image placed at its mask.
        QImage tinted = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        fillThroughShape(tinted, fillColor);
        // Source rectangles are in bitmap pixels, so the insets are converted by the resolution
        // the bitmap really has, not by the ratio asked for.
        const double px = bitmap.width() / w;
        const double py = bitmap.height() / h;
        const std::array<std::pair<double, double>, 3> sourceColumns{std::pair(0.0, l), std::pair(l, w - l - r),
                                                                     std::pair(w - r, r)};
        const std::array<std::pair<double, double>, 3> sourceRows{std::pair(0.0, t), std::pair(t, h - t - b),
                                                                  std::pair(h - b, b)};
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (size_t c = 0; c < 3; ++c) {
            for (size_t row = 0; row < 3; ++row) {
                // A target smaller than its two insets gives the middle a negative length (15 - 10
                // - 10 = -5), which is skipped like an unusable band.
                if (!columns[c].usable || !rows[row].usable || std::min(columns[c].length, rows[row].length) <= 0)
                    continue;
                painter.drawImage(QRectF(columns[c].start, rows[row].start, columns[c].length, rows[row].length), tinted,
                                  QRectF(sourceColumns[c].first * px, sourceRows[row].first * py,
                                         sourceColumns[c].second * px, sourceRows[row].second * py));
            }
        }
        painter.restore();
        return;
    }

    // A separate layer is needed here because the blend must see only the image, not what the
    // painter's target already holds.
    QImage layer = newLayer(rect, ratio);
    {
        // Scoped so this painter ends before blendColorOver() opens its own; an image takes one
        // active painter at a time.
        QPainter layerPainter(&layer);
        layerPainterSetup(layerPainter, rect, ratio);
        for (const Band &column : columns) {
            for (const Band &row : rows) {
                if (!column.usable || !row.usable || std::min(column.length, row.length) <= 0)
                    continue;
                layerPainter.save();
                layerPainter.setClipRect(QRectF(column.start, row.start, column.length, row.length));
                layerPainter.drawImage(QRectF(column.maskStart, row.maskStart, column.maskLength, row.maskLength), bitmap);
                layerPainter.restore();
            }
        }
    }
    blendColorOver(layer, fillColor, cgBlendMode(*operation));
    painter.drawImage(rect, layer);
}

void draw(QPainter &painter, const Image &image, const QRectF &rect, const std::optional<QColor> &color,
                std::optional<CompositingOperation> operation)
{
    const double ratio = pixelRatioOf(painter);
    const QImage bitmap = image.cgImage(ratio);
    if (bitmap.isNull() || rect.isEmpty())
        return;
    if (!color) {
        painter.drawImage(rect, bitmap);
        return;
    }
    QImage layer = newLayer(rect, ratio);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        layerPainter.drawImage(QRectF(layer.rect()), bitmap);
    }
    // Keeps the image in its own colours before the tint overwrites them; it serves below as the
    // blend source and again as the outline.
    const QImage shape = layer;
    fillThroughShape(layer, *color);
    if (operation) {
        // The reverse of drawTemplate(): there the colour is blended onto the image, here the
        // image is blended onto the colour.
        BlendModePainter::draw(layer, QRectF(layer.rect()), shape, cgBlendMode(*operation));
        QPainter clip(&layer);
        clip.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        clip.drawImage(0, 0, shape);
    }
    painter.drawImage(rect, layer);
}

void draw(QPainter &painter, const Image &image, const QPointF &centre, const std::optional<QColor> &color,
          std::optional<CompositingOperation> operation)
{
    const QSizeF size = image.size();
    // An image of 20 by 10 centred at (50, 50) gets its origin at (40, 45).
    draw(painter, image, QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), color, operation);
}

void drawCenteredInRect(QPainter &painter, const Image &image, const QRectF &rect)
{
    const QSizeF size = image.size();
    // Nothing scales or clips, so an image larger than the rectangle sticks out equally on
    // opposite sides.
    const QPointF origin(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2);
    draw(painter, image, QRectF(origin, size), std::nullopt);
}

Image fittedInto(const Image &image, const QSizeF &size)
{
    const QSizeF own = image.size();
    if (image.isEmpty() || own.height() <= 0 || own.width() <= 0)
        return Image();
    // Without a QGuiApplication there is no screen to ask, so the ratio falls back to 1.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen() : nullptr;
    const double s = screen ? screen->devicePixelRatio() : 1.0;
    const double aspect = own.width() / own.height();
    // Keeps the proportions by taking the tighter limit on each side: an image of 200 by 100
    // fitted into 100 by 100 becomes 100 by 50. Smaller images are enlarged the same way.
    const QSizeF pixels(std::min(aspect * size.height(), size.width()), std::min(size.width() / aspect, size.height()));
    const QSize whole(std::max(1, int(std::lround(pixels.width()))), std::max(1, int(std::lround(pixels.height()))));
    QImage bitmap(whole, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(bitmap.rect()), image.cgImage(whole.width() / own.width()));
    }
    Image fitted = Image::fromBitmap(bitmap, s);
    // Uses the unrounded size, so rounding to whole pixels does not distort the proportions; 100
    // by 50 pixels at ratio 2 give 50 by 25 points.
    fitted.setSize(pixels / s);
    return fitted;
}

}  // namespace Tessarine
