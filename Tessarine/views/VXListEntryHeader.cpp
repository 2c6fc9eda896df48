#include "Tessarine/views/VXListEntryHeader.h"

#include "Tessarine/views/ColorBlend.h"
#include "Tessarine/views/QVXMacStyleKit.h"

#include <QPainter>

namespace Tessarine {

VXListEntryHeader::VXListEntryHeader(QWidget *parent)
    : View(parent)
{
}

void VXListEntryHeader::setOverLayColor(const platform::foundation::Color &colour)
{
    m_overLayColor = colour;
    setNeedsDisplay();
}

void VXListEntryHeader::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    if (!m_overLayColor.isValid()) {
        QVXMacStyleKit::drawListEntryHeader(painter, bounds());
        return;
    }
    // The blend reads the pixels under it, so the bar is drawn apart first.
    QImage bar(size(), QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    {
        QPainter barPainter(&bar);
        QVXMacStyleKit::drawListEntryHeader(barPainter, bounds());
    }
    ColorBlend::apply(bar, dirtyRect.toAlignedRect(), m_overLayColor);
    painter.drawImage(QPointF(0, 0), bar);
}

}  // namespace Tessarine
