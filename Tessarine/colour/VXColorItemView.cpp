/*
 * Draws a swatch or the add cell's plus sign, and sorts mouse input into clicks and drags. A press
 * resets the drag state, movement advances it to dragging and then to dragged out, and the release
 * reports whichever outcome that state stands for. Deletion leaves by a notification rather than a
 * signal.
 */
#include "Tessarine/colour/VXColorItemView.h"

#include "Tessarine/colour/LabelColors.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/foundation/LocalizedText.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

using platform::imaging::toQBrush;
using platform::imaging::toQColor;

namespace Tessarine {

VXColorItemView::VXColorItemView(QWidget *parent)
    : View(parent)
{
}

void VXColorItemView::setColor(const std::optional<platform::foundation::Color> &color)
{
    m_color = color;
    setNeedsDisplay();
}

void VXColorItemView::deleteColor()
{
    platform::foundation::NotificationCenter::defaultCenter().post(deleteColorNotification, this);
}

void VXColorItemView::mouseDown(const platform::appkit::Event &event)
{
    m_pressPoint = event.locationInView;
    m_dragging = false;
    m_draggedOut = false;
}

void VXColorItemView::mouseDragged(const platform::appkit::Event &event)
{
    // A few points of slack keep a shaky click a click.
    if (!m_dragging && (event.locationInView - m_pressPoint).manhattanLength() >= 4) {
        m_dragging = true;
        emit dragStarted();
    }
    const QWidget *grid = parentWidget();
    // The grid's rect is in its own coordinates, so the point is mapped to the parent first. The
    // flag limits draggedOut to one per press, even if the pointer returns and leaves again.
    if (m_dragging && !m_draggedOut && grid && !grid->rect().contains(mapTo(grid, event.locationInView.toPoint()))) {
        m_draggedOut = true;
        emit draggedOut();
    }
}

void VXColorItemView::mouseUp(const platform::appkit::Event &event)
{
    // The order of tests decides the outcome: a drag that left the grid was already reported and
    // ends silently, one that stayed inside sends dragEnded, and a press without a drag is a click
    // if released within the cell.
    if (m_draggedOut) {
        m_dragging = m_draggedOut = false;
    } else if (m_dragging) {
        m_dragging = false;
        emit dragEnded(event.locationInView);
    } else if (bounds().contains(event.locationInView)) {
        emit clicked();
    }
}

void VXColorItemView::contextMenuEvent(QContextMenuEvent *event)
{
    // The add cell has no colour and so nothing to delete.
    if (!m_color)
        return;
    QMenu menu;
    menu.addAction(localized(QStringLiteral("Delete")), this, &VXColorItemView::deleteColor);
    menu.exec(event->globalPos());
}

void VXColorItemView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    QPainterPath shape;
    // The half-unit inset keeps the one-unit outline, which is centred on the path, within the
    // bounds.
    shape.addRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_color) {
        // The pattern goes down first so that it shows through a translucent colour.
        painter.fillPath(shape, toQBrush(NSColorExtension::checkerboardPattern()));
        painter.fillPath(shape, toQColor(*m_color));
        painter.strokePath(shape, QPen(toQColor(LabelColors::tertiary(*this)), 1));
    } else {
        const QPen pen(toQColor(LabelColors::secondary(*this)), 1);
        painter.strokePath(shape, pen);
        const QPointF mid = bounds().center();
        painter.setPen(QPen(pen.color(), 2));
        painter.drawLine(mid - QPointF(5, 0), mid + QPointF(5, 0));
        painter.drawLine(mid - QPointF(0, 5), mid + QPointF(0, 5));
    }
    painter.restore();
}

}  // namespace Tessarine
