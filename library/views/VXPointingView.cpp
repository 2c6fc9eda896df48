/*
 * Draws a callout whose outline is derived from the frame of an inner container. Side and size
 * changes go through updateContainerFrame, which places the container, and outlinePath then grows
 * that frame by a point and adds the arrow, so the drawing follows the container. Children that
 * arrive by plain Qt reparenting are noticed in event and moved into the container on a later
 * pass, or sooner if a layout comes first. Frames are worked out y up and flipped for Qt.
 */
#include "library/views/VXPointingView.h"

#include "library/resources/RectangleFunctions.h"


#include <QChildEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double arrowLength = 10;
constexpr double arrowHalfWidth = 10;
constexpr double cornerRadius = 4;
constexpr double arrowClearance = 14;

// Qt's arcs run counter-clockwise on screen (y down); in y-up coordinates an angle a is -a there.
void arcAbout(QPainterPath &path, QPointF centre, double fromDegrees, double toDegrees)
{
    const QRectF box(centre.x() - cornerRadius, centre.y() - cornerRadius, 2 * cornerRadius, 2 * cornerRadius);
    // From 180 to 90 becomes a start of -180 and a sweep of +90: from the left point to the top
    // one in y-up terms.
    path.arcTo(box, -fromDegrees, -(toDegrees - fromDegrees));
}

// Moves the view under its new parent, shown unless its owner had hidden it: the owner of a
// callout may hide a part (a list folded away) before the callout takes the part in.
void moveInto(QWidget *view, QWidget *parent)
{
    // A new child widget also counts as hidden until first shown; the attribute tells that apart
    // from an explicit hide call.
    const bool hiddenByOwner = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    view->setParent(parent);
    // QWidget::setParent hides the widget, so visibility has to be set again after it.
    view->setVisible(!hiddenByOwner);
}

}  // namespace

VXPointingView::VXPointingView(QWidget *parent)
    : View(parent)
{
    createContainerView();
}

void VXPointingView::createContainerView()
{
    auto *container = new View;
    // Listed before the container gets its parent, so the container is not among the children to
    // move into it.
    const QList<QWidget *> current = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    container->setParent(this);
    container->setFrame(bounds());
    m_container = container;
    for (QWidget *child : current)
        moveInto(child, container);
    container->show();
    updateContainerFrame();
}

void VXPointingView::setPointingSide(int side)
{
    m_pointingSide = side;
    updateContainerFrame();
}

void VXPointingView::setDistance(double distance)
{
    // Only the arrow depends on the distance, so a redraw is enough and the container stays put.
    m_distance = distance;
    setNeedsDisplay();
}

void VXPointingView::addSubview(QWidget *view)
{
    if (!view)
        return;
    if (view == m_container) {
        moveInto(view, this);
    } else {
        if (!m_container)
            createContainerView();
        moveInto(view, m_container);
    }
}

void VXPointingView::addSubview(QWidget *view, bool above, QWidget *relativeTo)
{
    addSubview(view);
    // Stacking order exists only between siblings. If the other view has a different parent, the
    // new one stays where addSubview put it.
    if (!view || !relativeTo || relativeTo->parentWidget() != view->parentWidget())
        return;
    // stackUnder can only place a view beneath another. For above, the view first goes directly
    // under its neighbour and the two then swap, which leaves them adjacent.
    view->stackUnder(relativeTo);
    if (above)
        relativeTo->stackUnder(view);
}

void VXPointingView::updateContainerFrame()
{
    if (!m_container)
        createContainerView();
    // Views given to the callout wait for the next pass to go into the container; laid out, they
    // go now, before any of them takes the keyboard, which the move would take away again.
    if (m_adoptionQueued)
        adoptStrayChildren();
    // With the arrow on top, a 200 by 100 view gives a container from 1 to 199 across and 1 to 89
    // up. The outline box then ends at 90 and the tip touches 100.
    QRectF frame = VXCGRectOutset(bounds(), -1);
    // moveLeft and moveTop shift the frame without resizing it, so these sides also need the width
    // or height cut below.
    if (m_pointingSide == Left)
        frame.moveLeft(arrowLength);
    if (m_pointingSide == Bottom)
        frame.moveTop(arrowLength);
    if (m_pointingSide == Left || m_pointingSide == Right)
        frame.setWidth(frame.width() - arrowLength);
    if (m_pointingSide == Top || m_pointingSide == Bottom)
        frame.setHeight(frame.height() - arrowLength);
    if (auto *container = qobject_cast<View *>(m_container.data()))
        container->setFrame(flipped(frame));
    else
        m_container->setGeometry(flipped(frame).toAlignedRect());
    setNeedsDisplay();
}

double VXPointingView::arrowCentre(const QRectF &box) const
{
    // The clearance is the corner radius plus half the arrow's base, 4 + 10, so the arrow never
    // cuts into a rounded corner. On a box 200 wide a distance of 5 becomes 14 and 195 becomes
    // 186. Below 28 wide the upper limit wins.
    if (m_pointingSide == Top || m_pointingSide == Bottom)
        return std::min(std::max(box.x() + arrowClearance, m_distance), box.width() - arrowClearance);
    return std::min(std::max(box.y() + arrowClearance, m_distance), box.height() - arrowClearance);
}

QPainterPath VXPointingView::outlinePath()
{
    if (!m_container)
        createContainerView();
    const QRectF box = VXCGRectOutset(flipped(QRectF(m_container->geometry())), 1);
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const double c = arrowCentre(box);

    QPainterPath path;
    // The path climbs the left side and runs along the top, down the right and back along the
    // bottom. arcTo joins the current point to each arc with a straight line, so the sides need no
    // lines of their own unless the arrow breaks them.
    path.moveTo(x, y + cornerRadius);
    if (m_pointingSide == Left) {
        path.lineTo(x, c - arrowHalfWidth);
        path.lineTo(x - arrowLength, c);
        path.lineTo(x, c + arrowHalfWidth);
    }
    arcAbout(path, {x + cornerRadius, y + h - cornerRadius}, 180, 90);
    if (m_pointingSide == Top) {
        path.lineTo(c - arrowHalfWidth, y + h);
        path.lineTo(c, y + h + arrowLength);
        path.lineTo(c + arrowHalfWidth, y + h);
    }
    arcAbout(path, {x + w - cornerRadius, y + h - cornerRadius}, 90, 0);
    if (m_pointingSide == Right) {
        path.lineTo(x + w, c + arrowHalfWidth);
        path.lineTo(x + w + arrowLength, c);
        path.lineTo(x + w, c - arrowHalfWidth);
    }
    arcAbout(path, {x + w - cornerRadius, y + cornerRadius}, 0, -90);
    if (m_pointingSide == Bottom) {
        path.lineTo(c + arrowHalfWidth, y);
        path.lineTo(c, y - arrowLength);
        path.lineTo(c - arrowHalfWidth, y);
    }
    arcAbout(path, {x + cornerRadius, y + cornerRadius}, -90, -180);
    path.closeSubpath();
    return path;
}

QPointF VXPointingView::arrowTip()
{
    if (!m_container)
        createContainerView();
    // Same box and centre as in outlinePath, so the tip matches the drawn arrow.
    const QRectF box = VXCGRectOutset(flipped(QRectF(m_container->geometry())), 1);
    const double c = arrowCentre(box);
    switch (m_pointingSide) {
    case Left: return {box.x() - arrowLength, c};
    case Top: return {c, box.y() + box.height() + arrowLength};
    case Right: return {box.x() + box.width() + arrowLength, c};
    default: return {c, box.y() - arrowLength};
    }
}

void VXPointingView::drawRect(QPainter &painter, const QRectF &)
{
    const QPainterPath path = outlinePath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.8f));
    painter.strokePath(path, QPen(QColor(71, 71, 71), 1));
    painter.restore();
}

void VXPointingView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateContainerFrame();
}

bool VXPointingView::event(QEvent *event)
{
    // One queued pass handles every child added before it runs, so further additions do not queue
    // more.
    if (event->type() == QEvent::ChildAdded && !m_adoptionQueued) {
        auto *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType() && child != m_container) {
            // Moving a child while Qt is still reparenting it is unsafe; do it on the next pass.
            m_adoptionQueued = true;
            QMetaObject::invokeMethod(this, &VXPointingView::adoptStrayChildren, Qt::QueuedConnection);
        }
    }
    return View::event(event);
}

void VXPointingView::adoptStrayChildren()
{
    // Cleared first, so a child arriving from here on can queue a new pass. If a layout already
    // did the work, the queued call still comes and finds nothing left to move.
    m_adoptionQueued = false;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Child windows such as dialogs stay with the callout itself, since moving them inside
        // would embed them.
        if (child != m_container && !child->isWindow())
            addSubview(child);
    }
}
