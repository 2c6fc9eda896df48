#include "Tessarine/colour/VXHoverColorView.h"

#include <QCursor>

namespace Tessarine {

namespace {

const QString hoverArea = QStringLiteral("hover");

}  // namespace

VXHoverColorView::VXHoverColorView(QWidget *parent)
    : VXPaletteColorView(parent)
{
}

void VXHoverColorView::setHoverColorName(std::optional<QString> name)
{
    m_hoverColorName = std::move(name);
    setNeedsDisplay();
}

void VXHoverColorView::setHoverColorNameText(const QString &name)
{
    setHoverColorName(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void VXHoverColorView::setHovered(bool hovered)
{
    const bool changed = hovered != m_hovered;
    m_hovered = hovered;
    setNeedsDisplay();
    if (m_delegate)
        m_delegate->hoverView(this, hovered);
    if (changed)
        emit hoveredChanged(hovered);
}

void VXHoverColorView::updateTrackingAreas()
{
    removeTrackingArea(hoverArea);
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.name = hoverArea;
    area.options = platform::appkit::TrackingArea::MouseEnteredAndExited | platform::appkit::TrackingArea::ActiveInKeyWindow
                   | platform::appkit::TrackingArea::InVisibleRect;
    if (isVisible() && window()) {
        // The pointer may rest over the view without having entered it (a rebuilt layout).
        const bool inside = bounds().contains(mapFromGlobal(QCursor::pos()));
        if (inside != m_hovered)
            setHovered(inside);
        if (inside)
            area.options |= platform::appkit::TrackingArea::AssumeInside;
        area.inside = inside;
    } else if (m_hovered) {
        setHovered(false);
    }
    addTrackingArea(area);
}

void VXHoverColorView::hideEvent(QHideEvent *event)
{
    VXPaletteColorView::hideEvent(event);
    updateTrackingAreas();
}

void VXHoverColorView::mouseEntered(const platform::appkit::Event &)
{
    setHovered(true);
}

void VXHoverColorView::mouseExited(const platform::appkit::Event &)
{
    setHovered(false);
}

void VXHoverColorView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    if (m_hovered && m_hoverColorName) {
        draw(painter, usedPalette().color(*m_hoverColorName));
        return;
    }
    VXPaletteColorView::drawRect(painter, dirtyRect);
}

}  // namespace Tessarine
