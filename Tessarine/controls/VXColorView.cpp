#include "Tessarine/controls/VXColorView.h"

#include "Tessarine/foundation/WindowMove.h"

#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

void VXColorView::setColor(const QColor &color)
{
    m_color = color;
    setNeedsDisplay();
}

void VXColorView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void VXColorView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    if (m_cornerRadius > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(bounds(), m_cornerRadius, m_cornerRadius);
        painter.fillPath(shape, m_color);
        painter.restore();
    } else {
        painter.fillRect(dirtyRect, m_color);
    }
}

void VXColorView::mouseDown(const platform::appkit::Event &event)
{
    if (event.button == Qt::LeftButton && mouseDownCanMoveWindow())
        WindowMove::begin(this);
    else
        View::mouseDown(event);
}

}  // namespace Tessarine
