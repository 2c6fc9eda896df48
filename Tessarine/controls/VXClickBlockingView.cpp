#include "Tessarine/controls/VXClickBlockingView.h"

#include <QChildEvent>
#include <QMouseEvent>

namespace Tessarine {

void VXClickBlockingView::setBlockSubViews(bool block)
{
    m_blockSubViews = block;
    for (QObject *child : children())
        updateSubviewBlocking(child);
}

void VXClickBlockingView::updateSubviewBlocking(QObject *child) const
{
    if (child->isWidgetType())
        static_cast<QWidget *>(child)->setAttribute(Qt::WA_TransparentForMouseEvents, m_blockSubViews);
}

void VXClickBlockingView::childEvent(QChildEvent *event)
{
    View::childEvent(event);
    if (event->added() && m_blockSubViews)
        updateSubviewBlocking(event->child());
}

QWidget *VXClickBlockingView::hitTest(const QPointF &point)
{
    QWidget *found = View::hitTest(point);
    if (!found)
        return nullptr;
    return m_blockSubViews ? this : found;
}

// Without blocking, the events go on to the view behind, as a plain view's would.
void VXClickBlockingView::mousePressEvent(QMouseEvent *event)
{
    View::mousePressEvent(event);
    event->setAccepted(m_blockSuperView);
}

void VXClickBlockingView::mouseMoveEvent(QMouseEvent *event)
{
    View::mouseMoveEvent(event);
    event->setAccepted(m_blockSuperView);
}

void VXClickBlockingView::mouseReleaseEvent(QMouseEvent *event)
{
    View::mouseReleaseEvent(event);
    event->setAccepted(m_blockSuperView);
}

void VXClickBlockingView::mouseDown(const platform::appkit::Event &event)
{
    if (!m_blockSuperView)
        View::mouseDown(event);
}

void VXClickBlockingView::mouseMoved(const platform::appkit::Event &event)
{
    if (!m_blockSuperView)
        View::mouseMoved(event);
}

void VXClickBlockingView::mouseUp(const platform::appkit::Event &event)
{
    if (!m_blockSuperView)
        View::mouseUp(event);
}

}  // namespace Tessarine
