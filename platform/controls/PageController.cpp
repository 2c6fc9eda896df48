#include "platform/controls/PageController.h"

#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ViewController.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace platform::controls {

PageController::PageController(QObject *parent)
    : QObject(parent)
{
}

void PageController::setView(QWidget *view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (view)
        view->installEventFilter(this);
    showSelected();
}

bool PageController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && m_shownPage && !Animator::isAnimating(m_shownPage))
        m_shownPage->setGeometry(m_view->rect());
    return QObject::eventFilter(watched, event);
}

void PageController::setArrangedObjects(const QVariantList &objects)
{
    m_arrangedObjects = objects;
    m_selectedIndex = 0;
    showSelected();
    emit selectedIndexChanged(m_selectedIndex);
}

void PageController::setSelectedIndex(int index)
{
    const int clamped = std::clamp(index, 0, std::max(0, int(m_arrangedObjects.size()) - 1));
    if (clamped == m_selectedIndex)
        return;
    const int direction = clamped > m_selectedIndex ? 1 : -1;
    m_selectedIndex = clamped;
    showSelected(direction);
    emit selectedIndexChanged(m_selectedIndex);
}

void PageController::navigateForward(QObject *)
{
    setSelectedIndex(m_selectedIndex + 1);
}

void PageController::navigateBack(QObject *)
{
    setSelectedIndex(m_selectedIndex - 1);
}

void PageController::showSelected(int direction)
{
    if (!m_delegate || m_selectedIndex >= m_arrangedObjects.size())
        return;
    const QString identifier = m_delegate->pageIdentifier(this, m_arrangedObjects[m_selectedIndex]);
    QPointer<ViewController> &controller = m_controllers[identifier];
    if (!controller)
        controller = m_delegate->pageViewController(this, identifier);
    m_selected = controller;
    if (!m_view || !controller || !controller->view())
        return;
    QWidget *page = controller->view();
    if (page->parentWidget() != m_view)
        page->setParent(m_view);
    const QPointer<QWidget> previous = m_shownPage;
    m_shownPage = page;
    const QRect whole = m_view->rect();
    if (!previous || previous == page || direction == 0 || !m_view->isVisible()) {
        if (previous && previous != page)
            previous->hide();
        page->setGeometry(whole);
        page->show();
        return;
    }
    page->setGeometry(whole.translated(direction * whole.width(), 0));
    page->show();
    page->raise();
    AnimationContext::runAnimationGroup(
        [&](AnimationContext &) {
            Animator(page).setFrameOrigin(QPointF(0, 0));
            Animator(previous).setFrameOrigin(QPointF(-direction * whole.width(), 0));
        },
        [this, previous] {
            if (previous && previous != m_shownPage)
                previous->hide();
        });
}

}  // namespace platform::controls
