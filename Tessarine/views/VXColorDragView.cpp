#include "Tessarine/views/VXColorDragView.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Tessarine {

std::optional<VXColorDragView::Phase> VXColorDragView::phaseFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<Phase>(raw);
}

VXColorDragView::VXColorDragView(QWidget *parent)
    : View(parent)
{
    setFixedSize(16, 8);
    observePalette(*this);
}

void VXColorDragView::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observePalette(*this);
}

void VXColorDragView::awakeFromNib()
{
    View::awakeFromNib();
    paletteNeedsRedrawWithNotification(*this);
    observePalette(*this);
}

std::vector<double> VXColorDragView::lineOffsets(double height)
{
    // Counted from the bottom edge, as the lines were first laid out, then turned into our
    // y-down coordinates.
    std::vector<double> offsets;
    const int last = static_cast<int>(height / 3);
    for (int i = 0; i <= last; ++i)
        offsets.push_back(height - (3 * i + 0.5));
    return offsets;
}

platform::foundation::Color VXColorDragView::lineColor() const
{
    const QVXPalette &colours = usedPalette();
    if (!isEnabled())
        return colours.disabledControlUI();
    return isActive() ? colours.selectedControlActive() : colours.controlAccent();
}

void VXColorDragView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    QPainterPath lines;
    for (double y : lineOffsets(height())) {
        lines.moveTo(0, y);
        lines.lineTo(width(), y);
    }
    painter.setPen(QPen(platform::imaging::toQColor(lineColor()), 1));
    painter.drawPath(lines);
}

void VXColorDragView::setDragOffset(std::optional<QPointF> offset)
{
    m_dragOffset = offset;
    setNeedsDisplay();
}

void VXColorDragView::report(Phase phase)
{
    if (VXColorDragViewDelegate *receiver = m_delegate.get())
        receiver->drag(this, static_cast<int>(phase));
}

void VXColorDragView::mouseDown(const platform::appkit::Event &event)
{
    m_lastLocationInWindow = event.locationInWindow;
    setDragOffset(event.locationInView);
    report(Phase::began);
}

void VXColorDragView::mouseDragged(const platform::appkit::Event &event)
{
    m_lastLocationInWindow = event.locationInWindow;
    report(Phase::moved);
}

void VXColorDragView::mouseUp(const platform::appkit::Event &event)
{
    m_lastLocationInWindow = event.locationInWindow;
    setDragOffset(std::nullopt);
    report(Phase::ended);
}

}  // namespace Tessarine
