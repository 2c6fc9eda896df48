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

QImage starImage()
{
    return templateImage(QPolygonF({QPointF(8, 1), QPointF(10, 6), QPointF(15, 6), QPointF(11, 9.5), QPointF(12.5, 15),
                                    QPointF(8, 12), QPointF(3.5, 15), QPointF(5, 9.5), QPointF(1, 6), QPointF(6, 6)}),
                         16);
}
