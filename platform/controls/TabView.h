#pragma once

#include "platform/appkit/View.h"

#include <QList>

#include <functional>

class QTabBar;

namespace platform::controls {

class TabViewItem;

// Pages with a row of tabs above them; the selected page's view fills the room below the tabs
// and the others are hidden. The tab view owns its items. Selecting, by the user or in code,
// tells didSelectItem once per change.
class TabView : public appkit::View {
    Q_OBJECT
public:
    explicit TabView(QWidget *parent = nullptr);
    ~TabView() override;

    QList<TabViewItem *> items() const { return m_items; }
    int numberOfItems() const { return int(m_items.size()); }
    void addItem(TabViewItem *item);
    // At an index clamped to 0…count.
    void insertItem(TabViewItem *item, int index);
    // The item goes, and its view with it: a controller's view with the controller, a view given
    // directly with the item.
    void removeItem(TabViewItem *item);
    void removeAllItems();

    // -1 when there are no items.
    int indexOfSelectedItem() const;
    TabViewItem *selectedItem() const;
    // Ignored for an index outside the items.
    void selectItem(int index);

    std::function<void(TabViewItem *)> didSelectItem;

    // Widgets placed inside the tab view in an interface file become its pages, labelled by their
    // dynamic property "label" (their window title without one).
    void awakeFromNib() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSelected();
    QRect contentRect() const;

    QTabBar *m_bar = nullptr;
    QList<TabViewItem *> m_items;
    bool m_changing = false;
};

}  // namespace platform::controls
