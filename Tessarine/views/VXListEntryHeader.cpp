#include "Tessarine/views/VXListEntryHeader.h"

#include "Tessarine/foundation/BlendModePainter.h"
#include "Tessarine/views/QVXMacStyleKit.h"
#include "platform/imaging/QColorBridge.h"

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
    // The colour keeps the bar's lightness and gives it its hue and saturation, weighted by its alpha.
    const QColor tint = platform::imaging::toQColor(m_overLayColor);
    if (tint.isValid()) {
        QImage swatch(1, 1, QImage::Format_ARGB32_Premultiplied);
        swatch.fill(tint);
        BlendModePainter::draw(bar, dirtyRect, swatch, BlendMode::color);
    }
    painter.drawImage(QPointF(0, 0), bar);
}

}  // namespace Tessarine
