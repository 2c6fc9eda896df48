#include "platform/controls/TabViewItem.h"

#include "platform/controls/ViewController.h"

namespace platform::controls {

TabViewItem::TabViewItem(QObject *parent)
    : QObject(parent)
{
}

TabViewItem *TabViewItem::withViewController(ViewController *controller)
{
    auto *item = new TabViewItem;
    item->m_controller = controller;
    if (controller && !controller->parent())
        controller->setParent(item);
    return item;
}

void TabViewItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged(label);
}

QWidget *TabViewItem::view() const
{
    if (!m_view && m_controller)
        return m_controller->view();
    return m_view;
}

}  // namespace platform::controls
