/*
 * Fills a table row's background with the selection colour or the desktop's base colour, depending
 * on m_selected. Setters store their value and ask for a redraw; the colour name is translated by
 * VXColor on the way in and out.
 */
#include "library/browsers/VXTableRowView.h"

#include "library/resources/VXColor.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPalette>

// The highlight colour is read once, here, while the base colour is looked up at every drawing.
VXTableRowView::VXTableRowView(QWidget *parent)
    : View(parent)
    , m_selectColor(platform::imaging::colorFromQColor(palette().color(QPalette::Highlight)))
{
}

void VXTableRowView::setSelectColor(const platform::foundation::Color &color)
{
    m_selectColor = color;
    setNeedsDisplay();
}

QString VXTableRowView::selectColorName() const
{
    return VXColor::descriptionForNSColor(m_selectColor);
}

void VXTableRowView::setSelectColorName(const QString &description)
{
    setSelectColor(VXColor::colorFromDescription(description));
}

void VXTableRowView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

void VXTableRowView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    // Passed on to a virtual method, so a subclass can replace the background alone.
    drawBackgroundInRect(painter, dirtyRect);
}

void VXTableRowView::drawBackgroundInRect(QPainter &painter, const QRectF &dirtyRect)
{
    if (m_selected)
        painter.fillRect(dirtyRect, platform::imaging::toQBrush(m_selectColor));
    else
        painter.fillRect(dirtyRect, palette().color(QPalette::Base));
}
