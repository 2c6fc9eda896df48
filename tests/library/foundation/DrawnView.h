#pragma once

#include <QImage>
#include <QWidget>

// What a view and its subviews draw, on a transparent image of the view's size.
inline QImage drawnView(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
