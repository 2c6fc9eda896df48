#pragma once

#include "library/controls/VXButton.h"

#include <QPointer>

#include "platform/appkit/Menu.h"

// A button that pops up a menu under the pointer with the selected item at the point, reports
// the highlighted item through its hover action while the menu is open and the chosen item
// through its action, and draws a small up-and-down arrow at its right edge. Item titles are
// translated through the "Controls" table.
class VXPopupButton : public VXButton {
    Q_OBJECT
    Q_PROPERTY(bool keepTitle READ keepTitle WRITE setKeepTitle)
public:
    explicit VXPopupButton(QWidget *parent = nullptr);
    // Also registers "Menu", so that an interface file can give the button its menu as a child.
    static void registerInterfaceClass();
    void awakeFromNib() override;

    platform::appkit::Menu *popupMenu() const { return m_popupMenu; }
    void setPopupMenu(platform::appkit::Menu *menu);
    QAction *inserItemWithTitle(const QString &title, int index);

    // The stored item, else the menu's first item.
    QAction *selectedItem() const;
    void setSelectedItem(QAction *item);
    // The stored item's index; -1 (not found) without one.
    int selectedIndex() const;
    QAction *hoveredItem() const { return m_hoveredItem; }
    void setHoveredItem(QAction *item) { m_hoveredItem = item; }
    bool keepTitle() const { return m_keepTitle; }
    void setKeepTitle(bool keep) { m_keepTitle = keep; }

    // Derived from the action: "pickItem:" gives "pickItemhover:"; none without an action.
    QString hoverAction() const;

    void itemSelected(QAction *item);
    void menuWillHighlightItem(QAction *item);
    void menuDidClose();

    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adoptItem(QAction *item);

    QPointer<platform::appkit::Menu> m_popupMenu;
    QPointer<QAction> m_selectedItem;
    QPointer<QAction> m_hoveredItem;
    bool m_keepTitle = false;
};
