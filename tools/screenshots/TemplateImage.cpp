#include "TemplateImage.h"

#include <QPainter>

QImage templateImage(const QPolygonF &shape, int side)
{
    QImage image(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(shape);
    return image;
}
