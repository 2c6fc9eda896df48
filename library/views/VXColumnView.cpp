/*
 * Paints the invalidated area with the inactive list-row colour and swallows mouse events. The
 * start and end colours are kept as colour objects, and VXColor turns them to and from text for
 * the name properties; painting reads neither them nor the shade.
 */
#include "library/views/VXColumnView.h"

#include "library/resources/VXColor.h"
#include "library/views/ListRowBackground.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>

using platform::foundation::Color;

VXColumnView::VXColumnView(QWidget *parent)
    : VXPatternView(parent),
      m_startColor(Color::deviceRGB(1, 1, 1, 0.95)),
      m_endColor(Color::deviceRGB(212 / 255.0, 212 / 255.0, 212 / 255.0, 0.95))
{
    // The base setter stores the name and looks the image up, so both are set from the start.
    setImageName(QStringLiteral("NoiseFull"));
}

QString VXColumnView::startColorName() const
{
    return VXColor::descriptionForNSColor(m_startColor);
}

void VXColumnView::setStartColorName(const QString &description)
{
    m_startColor = VXColor::colorFromDescription(description);
}

QString VXColumnView::endColorName() const
{
    return VXColor::descriptionForNSColor(m_endColor);
}

void VXColumnView::setEndColorName(const QString &description)
{
    m_endColor = VXColor::colorFromDescription(description);
}

void VXColumnView::setShade(int shade)
{
    m_shade = shade;
    setNeedsDisplay();
}

void VXColumnView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    // The base drawing is not called, so pattern, rotation and tint never reach the screen.
    painter.fillRect(dirtyRect, platform::imaging::toQColor(listRowInactiveBackground()));
}

// Clicks stop at the column.
void VXColumnView::mouseDown(const platform::appkit::Event &) {}
void VXColumnView::mouseDragged(const platform::appkit::Event &) {}
void VXColumnView::mouseUp(const platform::appkit::Event &) {}
