/*
 * Draws a rounded tab and a coloured glow on every paint from three stored values: the tab colour,
 * the glow colour and a bit mask of sides. Each setter stores its value and asks for a redraw.
 * drawRect takes its shape from tabRect, whose y-up rectangle is flipped for the painter.
 */
#include "library/views/VXTabView.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double overrun = 3;
constexpr double glowRadius = 3;

}  // namespace

VXTabView::VXTabView(QWidget *parent)
    : View(parent),
      m_tabColor(platform::foundation::Color::calibratedWhite(1, 1)),
      m_shadowColor(platform::foundation::Color::deviceRGB(94 / 255.0, 171 / 255.0, 237 / 255.0, 1))
{
}

void VXTabView::setTabColor(const platform::foundation::Color &color)
{
    m_tabColor = color;
    setNeedsDisplay();
}

void VXTabView::setShadowColor(const platform::foundation::Color &color)
{
    m_shadowColor = color;
    setNeedsDisplay();
}

void VXTabView::setPosition(quint64 position)
{
    m_position = position;
    setNeedsDisplay();
}

QRectF VXTabView::tabRect() const
{
    // Gives a side's share of the size. With only Top set, a 100 by 20 view yields x 3, y 3, width
    // 94 and height 20 + 3 - 3 = 20, so the tab tops out at 23.
    auto out = [this](quint64 side) { return (m_position & side) ? overrun : -overrun; };
    return {(m_position & Left) ? -overrun : overrun, (m_position & Bottom) ? -overrun : overrun,
            width() + out(Left) + out(Right), height() + out(Top) + out(Bottom)};
}

void VXTabView::drawRect(QPainter &painter, const QRectF &)
{
    QPainterPath tab;
    tab.addRoundedRect(flipped(tabRect()), 2, 2);

    // The glow: the shadow's blur approximated by rings of falling strength around the tab.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor glow = platform::imaging::toQColor(m_shadowColor);
    const double alpha = glow.alphaF();
    // The widest, faintest ring goes first so stronger ones land on top: widths 6, 4 and 2 at
    // 0.375, 0.625 and 0.875 of the glow's alpha.
    for (int ring = int(glowRadius); ring >= 1; --ring) {
        glow.setAlphaF(float(alpha * (1.0 - (ring - 0.5) / (glowRadius + 1))));
        painter.strokePath(tab, QPen(glow, 2.0 * ring));
    }
    // Filled twice, as the rim of a single fill looked too weak against the glow.
    const QColor fill = platform::imaging::toQColor(m_tabColor);
    painter.fillPath(tab, fill);
    painter.fillPath(tab, fill);
    painter.restore();
}
