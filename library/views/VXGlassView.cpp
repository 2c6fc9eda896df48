/*
 * Paints the whole view with one colour and then a translucent white gradient over it. A colour
 * set by description is parsed by VXColor and goes through setColor, so both ways of setting it
 * also ask for a redraw.
 */
#include "library/views/VXGlassView.h"

#include "library/resources/VXColor.h"

#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QPainter>

VXGlassView::VXGlassView(QWidget *parent)
    : View(parent), m_color(platform::foundation::Color::calibratedWhite(0, 1))
{
}

void VXGlassView::setColor(const platform::foundation::Color &color)
{
    m_color = color;
    setNeedsDisplay();
}

QString VXGlassView::colorName() const
{
    return VXColor::descriptionForNSColor(m_color);
}

void VXGlassView::setColorName(const QString &description)
{
    setColor(VXColor::colorFromDescription(description));
}

void VXGlassView::drawRect(QPainter &painter, const QRectF &)
{
    painter.fillRect(bounds(), platform::imaging::toQColor(m_color));
    // From the bottom edge up.
    QLinearGradient highlight(0, height(), 0, 0);
    // Locations count from the bottom. In a view 100 high the white fades from y 75 to nothing at
    // y 41, then jumps back to 0.15 at y 40.
    const struct {
        double location;
        double alpha;
    } stops[] = {{0, 0.15}, {0.25, 0.15}, {0.59, 0}, {0.6, 0.15}, {1, 0.15}};
    for (const auto &stop : stops)
        highlight.setColorAt(stop.location, QColor::fromRgbF(1, 1, 1, float(stop.alpha)));
    painter.fillRect(bounds(), highlight);
}
