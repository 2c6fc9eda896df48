#pragma once

#include <QImage>
#include <QPolygonF>

// A template image for the pages: the shape filled black on a clear ground of side × side points,
// drawn at twice the point size.
QImage templateImage(const QPolygonF &shape, int side);
// The five-pointed star of 16 points that the galleries' buttons show.
QImage starImage();
