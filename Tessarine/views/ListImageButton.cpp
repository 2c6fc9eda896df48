#include "Tessarine/views/ListImageButton.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Tessarine {

ListImageButton::ListImageButton(QWidget *parent)
    : View(parent)
{
    setFixedSize(16, 16);
}

void ListImageButton::setImageName(const QString &name)
{
    m_imageName = name;
    setNeedsDisplay();
}

void ListImageButton::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = bounds().adjusted(2, 2, -2, -2);
    const QColor ink = m_pressed ? QColor(40, 40, 40) : QColor(110, 110, 110);
    if (m_imageName == QLatin1String("Remove")) {
        painter.setPen(QPen(ink, 1.2));
        painter.drawEllipse(box);
        painter.drawLine(QPointF(box.left() + 3, box.center().y()), QPointF(box.right() - 3, box.center().y()));
    } else if (m_imageName.startsWith(QLatin1String("MarkedHeader"))) {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = (i % 2 ? 0.4 : 1.0) * box.width() / 2;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point = box.center() + QPointF(std::cos(angle), std::sin(angle)) * radius;
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        painter.setPen(QPen(ink, 1));
        painter.setBrush(m_imageName.endsWith(QLatin1String("Active")) ? QBrush(QColor(230, 160, 20)) : QBrush());
        painter.drawPath(star);
    }
}

void ListImageButton::mouseDown(const platform::appkit::Event &)
{
    m_pressed = true;
    setNeedsDisplay();
}

void ListImageButton::mouseUp(const platform::appkit::Event &event)
{
    m_pressed = false;
    setNeedsDisplay();
    if (bounds().contains(event.locationInView))
        emit clicked();
}

}  // namespace Tessarine
