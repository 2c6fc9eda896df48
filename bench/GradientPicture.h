#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSize>

namespace benchpicture {

// An opaque picture of the size, a diagonal gradient from one colour to the other: a stand-in
// for a photo that JPEG compresses as it does a smooth sky.
inline QImage gradientPicture(const QSize &size, const QColor &from, const QColor &to)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

}  // namespace benchpicture
