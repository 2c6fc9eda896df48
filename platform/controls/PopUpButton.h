#pragma once

#include "platform/appkit/Menu.h"
#include "platform/controls/Button.h"
#include "platform/controls/StyledText.h"

#include <QPointer>

class QAction;

namespace platform::controls {

// A button that opens a menu of items. As a pop-up it shows the selected item and the user's
// choice selects it (the value is the selected index, -1 for none) and sends the action once; as a
// pull-down it keeps its own title and only sends the action, the chosen item being the last
// one the user picked. Items carry a title, a tag, an image, an indentation level, or a view of
// their own; separators are items too. While the menu is open the highlighted item is reported
// (null when none), and cancelTracking() closes it without a choice.
class PopUpButton : public Button {
    Q_OBJECT
    Q_PROPERTY(bool pullsDown READ pullsDown WRITE setPullsDown)
    Q_PROPERTY(QStringList items READ itemTitles WRITE setItemTitles)
    Q_PROPERTY(int indexOfSelectedItem READ indexOfSelectedItem WRITE selectItemAtIndex)
public:
    explicit PopUpButton(QWidget *parent = nullptr);
    PopUpButton(bool pullsDown, QWidget *parent = nullptr);

    appkit::Menu &menu() const { return *m_menu; }

    bool pullsDown() const { return m_pullsDown; }
    void setPullsDown(bool pullsDown);

    QAction *addItemWithTitle(const QString &title, qint64 tag = 0);
    void addItemsWithTitles(const QStringList &titles);
    QAction *insertItemWithTitle(const QString &title, int index);
    QAction *addSeparatorItem();
    // An item whose view is drawn in the menu in place of its title.
    QAction *addItemWithView(const QString &title, QWidget *view);
    // An item whose title is drawn in runs of their own font and colour (a name, then its
    // category in grey); its plain title is the runs' text. Its view is the label that draws it.
    QAction *addItemWithStyledTitle(const QList<StyledText> &runs);
    void removeItemAtIndex(int index);
    void removeAllItems();

    QList<QAction *> itemArray() const;
    int numberOfItems() const { return int(itemArray().size()); }
    QAction *itemAtIndex(int index) const;
    QAction *lastItem() const;
    QStringList itemTitles() const;
    // Replaces every item by one per title.
    void setItemTitles(const QStringList &titles);
    int indexOfItem(const QAction *item) const;
    int indexOfItemWithTitle(const QString &title) const;
    int indexOfItemWithTag(qint64 tag) const;
    QAction *itemWithTitle(const QString &title) const;

    static qint64 tag(const QAction *item);
    static void setTag(QAction *item, qint64 tag);
    static int indentationLevel(const QAction *item);
    static void setIndentationLevel(QAction *item, int level);

    QAction *selectedItem() const;
    int indexOfSelectedItem() const;
    QString titleOfSelectedItem() const;
    // -1 or an index out of range selects nothing.
    void selectItemAtIndex(int index);
    void selectItem(QAction *item);
    void selectItemWithTitle(const QString &title);
    // Answers whether an item has the tag; otherwise the selection stays.
    bool selectItemWithTag(qint64 tag);
    // A pull-down's own title; a pop-up's title is that of its selected item.
    QString title() const override;
    // A pull-down shows the title; a pop-up selects the item with that title, adding one when
    // there is none.
    void setTitle(const QString &title) override;

    // Opens the menu under the button; the selected item sits over a pop-up's title.
    void popUpMenu();
    void cancelTracking();
    bool isMenuOpen() const;
    // The item the user picked last (for a pull-down, the choice itself).
    QAction *lastChosenItem() const { return m_lastChosen; }

signals:
    // The item under the pointer in the open menu, null when there is none any more.
    void willHighlightItem(QAction *item);

protected:
    // The user chose an item from the menu: a pop-up selects it; both send the action once.
    virtual void itemChosen(QAction *item);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;

private:
    void itemsChanged();
    void markSelection();

    appkit::Menu *m_menu;
    bool m_pullsDown = false;
    QPointer<QAction> m_selected;
    QPointer<QAction> m_lastChosen;
};

}  // namespace platform::controls
