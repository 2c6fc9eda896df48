#pragma once

#include "platform/controls/Button.h"

#include <QRectF>
#include <QSizeF>

namespace Tessarine {

// Where a colour button puts its image and title, and how big it wants to be. Rectangles are in
// the button's own coordinates with the origin at the lower left (y grows upwards); an element
// that is not shown gets an empty rectangle. The position must be resolved (no leading/trailing).
class VXColorButtonLayout {
public:
    using Position = platform::controls::Button::ImagePosition;
    using Scaling = platform::controls::Button::ImageScaling;

    QSizeF bounds;
    QSizeF padding{10, 3};
    QSizeF gutter{8, 4};
    QSizeF titleSize;
    // Natural size of the image; empty when there is no image.
    QSizeF imageSize;
    Position position = Position::NoImage;
    Scaling scaling = Scaling::ProportionallyDown;
    bool hugsTitle = false;
    Qt::Alignment alignment = Qt::AlignHCenter;

    struct Result {
        QRectF image;
        QRectF title;
    };
    Result layout() const;
    // Content size plus twice the padding.
    QSizeF intrinsicSize() const;

private:
    QSizeF scaledImage(const QSizeF &available) const;
};

}  // namespace Tessarine
