/*
 * Works with two rectangles: the active area in points and the crop in fractions of that area. A
 * resize or a new image ratio recomputes the area and then refits the crop; a new crop ratio or a
 * drag refits the crop alone. Pointer positions pass through flipped on their way in and
 * rectangles on their way to the painter, because the geometry between is y up. The cursors of a
 * drag and of hovering share one key per view on VXCursorStack, and popCursor takes them off
 * again.
 */
#include "library/panels/VXCropView.h"

#include "library/interface/VXCursorStack.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QString trackingName = QStringLiteral("VXCropView");

bool isUsableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0;
}

}  // namespace

VXCropView::VXCropView(QWidget *parent) : View(parent)
{
    updateActiveArea();
}

VXCropView::~VXCropView()
{
    popCursor();
}

void VXCropView::setCropRect(const QRectF &rect)
{
    m_cropRect = rect;
    setNeedsDisplay();
}

void VXCropView::setCropRatio(double ratio)
{
    if (!isUsableRatio(ratio))
        return;
    m_cropRatio = ratio;
    updateCropRect();
}

double VXCropView::activeAreaRatio() const
{
    if (m_activeAreaRatio)
        return *m_activeAreaRatio;
    return height() > 0 && width() > 0 ? double(width()) / double(height()) : 1.0;
}

void VXCropView::setActiveAreaRatio(double ratio)
{
    if (!isUsableRatio(ratio))
        return;
    m_activeAreaRatio = ratio;
    updateActiveArea();
}

void VXCropView::updateActiveArea()
{
    const double W = width();
    const double H = height();
    const double ratio = activeAreaRatio();
    QRectF area(0, 0, W, H);
    // A view wider than the image leaves bars at the sides, any other bars above and below. With a
    // ratio of 1.5, 400 by 200 gives an area 300 wide starting at x = 50; 300 by 300 gives one 200
    // high starting at y = 50.
    if (H > 0 && W / H > ratio) {
        area.setWidth(H * ratio);
        area.moveLeft((W - area.width()) / 2);
    } else {
        area.setHeight(W / ratio);
        area.moveTop((H - area.height()) / 2);
    }
    m_activeArea = area;
    updateCropRect();
}

QRectF VXCropView::cropRectInView() const
{
    const QSizeF size = m_activeArea.size();
    return QRectF(m_activeArea.x() + m_cropRect.x() * size.width(), m_activeArea.y() + m_cropRect.y() * size.height(),
                  m_cropRect.width() * size.width(), m_cropRect.height() * size.height());
}

void VXCropView::updateCropRect()
{
    updateCropRectForCenter(m_cropRect.center());
}

void VXCropView::updateCropRectForCenter(const QPointF &center)
{
    // An area without size has no ratio to fit to; the crop stays as it is.
    if (m_activeArea.width() <= 0 || m_activeArea.height() <= 0)
        return;
    // The crop is in fractions of the area, so the area's own ratio has to be taken out of the
    // crop's. In an area of 300 by 200 (a = 1.5), q = 1 with h = 1 gives w = 0.667, or 200 by 200
    // points; q = 2 with w = 1 gives h = 0.75, or 300 by 150 points.
    const double q = m_cropRatio;
    const double a = m_activeArea.width() / m_activeArea.height();
    double w = m_cropRect.width();
    double h = m_cropRect.height();
    if (q <= 1)
        w = q * h / a;
    else
        h = (w / q) * a;
    // Keeps both edges inside 0 to 1: with w = 0.5 a centre of 0.9 becomes 0.75. A crop wider than
    // the area has a lower limit above the upper one; the outer max then wins and its left edge
    // stays at 0. std::clamp does not allow limits in that order.
    const double cx = std::max(w / 2, std::min(center.x(), 1 - w / 2));
    const double cy = std::max(h / 2, std::min(center.y(), 1 - h / 2));
    m_cropRect = QRectF(cx - w / 2, cy - h / 2, w, h);
    setNeedsDisplay();
}

void VXCropView::drawRect(QPainter &painter, const QRectF &)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(flipped(m_activeArea));
    // Under the odd-even rule the crop, lying in both rectangles, counts twice and stays clear.
    path.addRect(flipped(cropRectInView()));
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.75));
}

void VXCropView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateActiveArea();
}

void VXCropView::mouseDown(const platform::appkit::Event &event)
{
    const QPointF point = flipped(event.locationInView);
    m_isDragging = m_activeArea.contains(point);
    if (!m_isDragging)
        return;
    m_dragLocation = point;
    m_dragCenter = m_cropRect.center();
    m_cursorWindow = window();
    VXCursorStack::pushCursor(QCursor(Qt::ClosedHandCursor), cursorKey(), window());
    // With the button down this only removes the tracking area, so entering or leaving cannot
    // replace the closed hand during the drag.
    updateTrackingAreas();
}

void VXCropView::mouseDragged(const platform::appkit::Event &event)
{
    if (!m_isDragging)
        return;
    // Measured from the press, not from the last event, so a pointer that overshoots the edge and
    // comes back finds the crop under it again. In an area 300 wide, 30 points move the centre by
    // 0.1.
    const QPointF delta = flipped(event.locationInView) - m_dragLocation;
    updateCropRectForCenter(QPointF(m_dragCenter.x() + delta.x() / m_activeArea.width(),
                                    m_dragCenter.y() + delta.y() / m_activeArea.height()));
}

void VXCropView::mouseUp(const platform::appkit::Event &)
{
    if (m_isDragging)
        updateTrackingAreas();
}

void VXCropView::mouseEntered(const platform::appkit::Event &)
{
    // The same key as the drag's closed hand, which this replaces.
    m_cursorWindow = window();
    VXCursorStack::pushCursor(QCursor(Qt::OpenHandCursor), cursorKey(), window());
}

void VXCropView::mouseExited(const platform::appkit::Event &)
{
    popCursor();
}

void VXCropView::updateTrackingAreas()
{
    removeTrackingArea(trackingName);
    if (QApplication::mouseButtons() != Qt::NoButton || !parentWidget())
        return;
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.options = platform::appkit::TrackingArea::MouseEnteredAndExited | platform::appkit::TrackingArea::ActiveAlways
                   | platform::appkit::TrackingArea::InVisibleRect;
    area.name = trackingName;
    const QPointF pointer = mapFromGlobal(QCursor::pos());
    area.inside = rect().contains(pointer.toPoint());
    addTrackingArea(area);
    // Sets the cursor at once for where the pointer is now, without waiting for it to cross an
    // edge; after a drag this replaces or removes the closed hand.
    if (cropRectInView().contains(flipped(pointer)))
        mouseEntered({});
    else
        mouseExited({});
}

bool VXCropView::event(QEvent *event)
{
    // A view moving to another window leaves its cursor behind on the old one's stack otherwise.
    if (event->type() == QEvent::ParentAboutToChange)
        popCursor();
    return View::event(event);
}

QVariant VXCropView::cursorKey() const
{
    return QVariant::fromValue(static_cast<QObject *>(const_cast<VXCropView *>(this)));
}

void VXCropView::popCursor()
{
    // Uses the window remembered at the push, as window() may name another one by now.
    if (m_cursorWindow)
        VXCursorStack::popCursorForKey(cursorKey(), m_cursorWindow);
    m_cursorWindow = nullptr;
}
