#include "platform/controls/TabView.h"

#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"

#include <QScopedValueRollback>
#include <QTabBar>

namespace platform::controls {

TabView::TabView(QWidget *parent)
    : View(parent)
    , m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(true);
    m_bar->setExpanding(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (m_changing)
            return;
        showSelected();
        if (didSelectItem)
            didSelectItem(selectedItem());
    });
}

TabView::~TabView()
{
    // Views that belong to their controllers leave before the items (and controllers) go.
    for (TabViewItem *item : std::as_const(m_items)) {
        ViewController *controller = item->viewController();
        if (controller && controller->isViewLoaded() && controller->view()->parent() == this)
            controller->view()->setParent(nullptr);
    }
    qDeleteAll(m_items);
}

void TabView::addItem(TabViewItem *item)
{
    insertItem(item, numberOfItems());
}

void TabView::insertItem(TabViewItem *item, int index)
{
    if (!item || m_items.contains(item))
        return;
    index = qBound(0, index, numberOfItems());
    item->setParent(this);
    m_items.insert(index, item);
    {
        const QScopedValueRollback<bool> changing(m_changing, true);
        m_bar->insertTab(index, item->label());
    }
    connect(item, &TabViewItem::labelChanged, this, [this, item](const QString &label) {
        m_bar->setTabText(int(m_items.indexOf(item)), label);
    });
    if (m_items.size() == 1 && didSelectItem)
        didSelectItem(item);
    showSelected();
}

void TabView::removeItem(TabViewItem *item)
{
    const qsizetype index = m_items.indexOf(item);
    if (index < 0)
        return;
    const TabViewItem *before = selectedItem();
    m_items.removeAt(index);
    {
        const QScopedValueRollback<bool> changing(m_changing, true);
        m_bar->removeTab(int(index));
    }
    const bool loaded = !item->viewController() || item->viewController()->isViewLoaded();
    if (QWidget *view = loaded ? item->view() : nullptr; view && view->parent() == this) {
        view->hide();
        // A controller deletes its view when it goes; a view given directly has no owner but
        // this tab view, and would be left behind without a parent.
        if (item->viewController())
            view->setParent(nullptr);
        else
            delete view;
    }
    delete item;
    showSelected();
    if (selectedItem() != before && didSelectItem)
        didSelectItem(selectedItem());
}

void TabView::removeAllItems()
{
    while (!m_items.isEmpty())
        removeItem(m_items.last());
}

int TabView::indexOfSelectedItem() const
{
    return m_items.isEmpty() ? -1 : m_bar->currentIndex();
}

TabViewItem *TabView::selectedItem() const
{
    const int index = indexOfSelectedItem();
    return index < 0 ? nullptr : m_items.value(index);
}

void TabView::selectItem(int index)
{
    if (index >= 0 && index < numberOfItems())
        m_bar->setCurrentIndex(index);
}

QRect TabView::contentRect() const
{
    const int barHeight = m_bar->sizeHint().height();
    return QRect(0, barHeight, width(), std::max(0, height() - barHeight));
}

void TabView::showSelected()
{
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    const TabViewItem *selected = selectedItem();
    for (TabViewItem *item : std::as_const(m_items)) {
        // Only the selected page's controller is asked to load its view.
        const bool loaded = !item->viewController() || item->viewController()->isViewLoaded();
        QWidget *view = item == selected || loaded ? item->view() : nullptr;
        if (!view)
            continue;
        if (view->parentWidget() != this)
            view->setParent(this);
        view->setGeometry(contentRect());
        view->setVisible(item == selected);
    }
}

void TabView::awakeFromNib()
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child == m_bar)
            continue;
        auto *item = new TabViewItem;
        const QString label = child->property("label").toString();
        item->setLabel(label.isEmpty() ? child->windowTitle() : label);
        item->setView(child);
        addItem(item);
    }
}

void TabView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    showSelected();
}

}  // namespace platform::controls
