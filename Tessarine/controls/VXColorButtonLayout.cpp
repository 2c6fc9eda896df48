#include "Tessarine/controls/VXColorButtonLayout.h"

#include <algorithm>

namespace Tessarine {

namespace {

QRectF centred(const QSizeF &size, const QRectF &in)
{
    return QRectF(in.center().x() - size.width() / 2, in.center().y() - size.height() / 2, size.width(), size.height());
}

bool hasImage(const QSizeF &size) { return size.width() > 0 && size.height() > 0; }

}  // namespace

QSizeF VXColorButtonLayout::scaledImage(const QSizeF &available) const
{
    // A missing image or an area used up by the title lays out as nothing, never as a division by
    // zero or a negative (mirrored) rectangle.
    const QSizeF area(std::max(0.0, available.width()), std::max(0.0, available.height()));
    if (!hasImage(imageSize))
        return QSizeF(0, 0);
    const double r = imageSize.width() / imageSize.height();
    const QSizeF fitted(std::min(area.height() * r, area.width()), std::min(area.width() / r, area.height()));
    switch (scaling) {
    case Scaling::ProportionallyDown:
        if (imageSize.width() <= area.width() && imageSize.height() <= area.height())
            return imageSize;
        return fitted;
    case Scaling::AxesIndependently: return area;
    case Scaling::None: return imageSize;
    default: return fitted;
    }
}

VXColorButtonLayout::Result VXColorButtonLayout::layout() const
{
    const QRectF C(padding.width(), padding.height(), bounds.width() - 2 * padding.width(),
                   bounds.height() - 2 * padding.height());
    const double tw = titleSize.width(), th = titleSize.height();
    const double gw = gutter.width(), gh = gutter.height();
    const bool sideBySide = position == Position::Left || position == Position::Right;
    const bool stacked = position == Position::Below || position == Position::Above;

    QSizeF available = C.size();
    if (sideBySide)
        available.setWidth(C.width() - tw - gw);
    else if (stacked)
        available.setHeight(C.height() - th - gh);
    const QSizeF imageDrawn = hasImage(imageSize) ? scaledImage(available) : QSizeF(0, 0);
    const double iw = imageDrawn.width(), ih = imageDrawn.height();

    QRectF G = C;
    if (sideBySide)
        G = centred(QSizeF(tw + iw + gw, std::max(th, ih)), C);
    else if (stacked)
        G = centred(QSizeF(std::max(tw, iw), th + ih + gh), C);
    const double groupWidth = std::min(G.width(), C.width());

    Result result{centred(imageDrawn, C), centred(titleSize, C)};
    if (!hasImage(imageSize) || position == Position::NoImage) {
        result.image = QRectF();
        return result;
    }
    switch (position) {
    case Position::ImageOnly: result.title = QRectF(); break;
    case Position::Left:
        if (!hugsTitle) {
            result.image.moveLeft(C.left());
            result.title = QRectF(C.left() + iw + gw, result.title.y(), C.right() - (C.left() + iw + gw), th);
        } else {
            const double x0 = alignment & Qt::AlignHCenter ? G.x()
                              : alignment & Qt::AlignRight ? C.right() - groupWidth : C.left();
            result.image.moveLeft(x0);
            result.title = QRectF(x0 + iw + gw, result.title.y(), tw, th);
        }
        break;
    case Position::Right:
        if (!hugsTitle) {
            result.image.moveLeft(C.right() - iw);
            result.title = QRectF(C.left(), result.title.y(), C.width() - iw - gw, th);
        } else {
            const QRectF centredTitle = result.title;
            const double x0 = alignment & Qt::AlignHCenter ? G.x()
                              : alignment & Qt::AlignRight ? centredTitle.right() - groupWidth : centredTitle.x();
            result.title = QRectF(x0, centredTitle.y(), tw, th);
            result.image.moveLeft(x0 + tw + gw);
        }
        break;
    case Position::Below:
        result.image.moveTop(hugsTitle ? G.y() : C.y());
        result.title = QRectF(C.left(), G.bottom() - th, C.width(), th);
        break;
    case Position::Above:
        result.image.moveTop((hugsTitle ? G.bottom() : C.bottom()) - ih);
        result.title = QRectF(C.left(), G.y(), C.width(), th);
        break;
    default: break;
    }
    return result;
}

QSizeF VXColorButtonLayout::intrinsicSize() const
{
    const double tw = titleSize.width(), th = titleSize.height();
    const double iw = imageSize.width(), ih = imageSize.height();
    QSizeF content = titleSize;
    if (hasImage(imageSize)) {
        switch (position) {
        case Position::ImageOnly: content = imageSize; break;
        case Position::Left:
        case Position::Right: content = QSizeF(iw + gutter.width() + tw, std::max(ih, th)); break;
        case Position::Below:
        case Position::Above: content = QSizeF(std::max(tw, iw), ih + gutter.height() + th); break;
        case Position::Overlaps: content = QSizeF(std::max(tw, iw), std::max(th, ih)); break;
        default: break;
        }
    }
    return content + 2 * padding;
}

}  // namespace Tessarine
