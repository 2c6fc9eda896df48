/*
 * Measures a title when it is set and paints it into an image only when the layer is displayed.
 * setText has to succeed first, since display draws nothing without a text.
 */
#include "library/browsers/VXTitleBandLayer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

VXTitleBandLayer::VXTitleBandLayer(const QFont &font, const QColor &textColour, double height)
    : m_font(font), m_textColour(textColour), m_height(height)
{
}

bool VXTitleBandLayer::setText(const QString &text)
{
    const QFontMetricsF metrics(m_font);
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, 1000, m_height), Qt::AlignLeft | Qt::AlignTop, text);
    // An empty text ends here too, and the former title stays.
    if (measured.width() <= 0)
        return false;
    m_text = text;
    m_measured = measured;
    setNeedsDisplay();
    return true;
}

void VXTitleBandLayer::display()
{
    if (m_text.isEmpty())
        return;
    // Two pixels per point: a text 40.3 wide in a band 20 high gets 82 by 40 pixels.
    QImage contents(QSize(int(std::ceil(m_measured.width())), int(m_height)) * 2, QImage::Format_ARGB32_Premultiplied);
    contents.setDevicePixelRatio(2);
    contents.fill(Qt::transparent);
    {
        QPainter painter(&contents);
        painter.setFont(m_font);
        painter.setPen(m_textColour);
        // The text's box sits 5.5 points below the band's top edge, centred on its height.
        painter.drawText(QRectF(m_measured.x(), 0, m_measured.width(), m_height), Qt::AlignCenter, m_text);
    }
    setDrawnContents(contents);
}

std::shared_ptr<platform::animation::Layer> VXTitleBandLayer::makePresentationCopy() const
{
    // The copy takes text and measurements along, so it can draw itself.
    return std::make_shared<VXTitleBandLayer>(*this);
}
