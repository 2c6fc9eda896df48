#pragma once

#include "platform/animation/ShadowBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// The photo the canvas benches place: 1280 x 960 pixels of colour gradient inside a 48-pixel
// margin that holds a soft shadow, as the shadow effect leaves a holder's picture. Each seed gives
// other colours.
namespace benchphoto {

inline constexpr int photoWidth = 1280, photoHeight = 960, shadowMargin = 48;

// Where the photo lies in the shadowed picture.
inline QRect photoRect() { return QRect(shadowMargin, shadowMargin, photoWidth, photoHeight); }

inline QImage shadowedPhoto(int seed)
{
    QImage result(photoWidth + 2 * shadowMargin, photoHeight + 2 * shadowMargin, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.fillRect(QRect(shadowMargin + 12, shadowMargin + 16, photoWidth, photoHeight), QColor(0, 0, 0, 140));
    painter.end();
    platform::animation::blurShadow(result, 14);
    painter.begin(&result);
    QLinearGradient gradient(0, 0, photoWidth, photoHeight);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 180, 120));
    painter.fillRect(photoRect(), gradient);
    return result;
}

}  // namespace benchphoto
