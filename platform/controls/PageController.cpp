#include "platform/controls/PageController.h"

#include "platform/controls/ViewController.h"

#include <QStackedLayout>
#include <QWidget>

#include <algorithm>

namespace platform::controls {

PageController::PageController(QObject *parent)
    : QObject(parent)
{
}

void PageController::setView(QWidget *view)
{
    m_view = view;
    if (view && !view->layout())
        new QStackedLayout(view);
    showSelected();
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
    m_selectedIndex = clamped;
    showSelected();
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

void PageController::showSelected()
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
    auto *pages = qobject_cast<QStackedLayout *>(m_view->layout());
    if (!pages)
        return;
    QWidget *page = controller->view();
    if (pages->indexOf(page) < 0)
        pages->addWidget(page);
    pages->setCurrentWidget(page);
}

}  // namespace platform::controls
