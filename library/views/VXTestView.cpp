/*
 * Fills only the dirty rectangle handed to each paint call, at 30% opacity.
 */
#include "library/views/VXTestView.h"

#include <QPainter>

VXTestView::VXTestView(QWidget *parent)
    : View(parent)
{
}

void VXTestView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    painter.fillRect(dirtyRect, QColor::fromRgbF(0, 1, 0, 0.3f));
}
