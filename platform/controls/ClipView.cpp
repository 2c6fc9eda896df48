#include "platform/controls/ClipView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QEvent>

namespace platform::controls {

ClipView::ClipView(QWidget *parent)
    : View(parent)
{
}

void ClipView::setDocumentView(QWidget *document)
{
    if (document == m_document)
        return;
    if (m_document) {
        m_document->removeEventFilter(this);
        m_document->setParent(nullptr);
    }
    m_document = document;
    if (document) {
        document->setParent(this);
        document->installEventFilter(this);
        document->show();
    }
    setBoundsOrigin(QPointF());
    placeDocument();
    emit documentSizeChanged();
}

QPointF ClipView::constrainedOrigin(const QPointF &origin) const
{
    if (!m_document)
        return {};
    const double maxX = std::max(0, m_document->width() - width());
    const double maxY = std::max(0, m_document->height() - height());
    return {qBound(0.0, origin.x(), maxX), qBound(0.0, origin.y(), maxY)};
}

void ClipView::setBoundsOrigin(const QPointF &origin)
{
    const QPointF constrained = constrainedOrigin(origin);
    if (constrained == m_origin)
        return;
    m_origin = constrained;
    placeDocument();
    emit boundsOriginChanged(m_origin);
    if (m_postsNotifications)
        foundation::NotificationCenter::defaultCenter().post(boundsDidChangeNotification(), this);
}

QRectF ClipView::documentVisibleRect() const
{
    if (!m_document)
        return {};
    return QRectF(m_origin, QSizeF(size())).intersected(QRectF(QPointF(), QSizeF(m_document->size())));
}

void ClipView::placeDocument()
{
    if (m_document && m_document->pos() != -m_origin.toPoint())
        m_document->move(-m_origin.toPoint());
}

void ClipView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    setBoundsOrigin(m_origin);
}

bool ClipView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_document && event->type() == QEvent::Resize) {
        // A shrinking document may leave the origin past its end.
        setBoundsOrigin(m_origin);
        emit documentSizeChanged();
    } else if (watched == m_document && event->type() == QEvent::Move) {
        // The document stands where the origin says. Its owner may set its whole frame, as an
        // animation of its size does at every step with the place it had when it began; a place
        // gone stale since the origin moved would leave the document out of step with it.
        placeDocument();
    }
    return View::eventFilter(watched, event);
}

}  // namespace platform::controls
