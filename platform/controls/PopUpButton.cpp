#include "platform/controls/PopUpButton.h"

#include "platform/controls/PopUpButtonCell.h"

#include <QKeyEvent>
#include <QLabel>
#include <QWidgetAction>

namespace platform::controls {

namespace {
const char *tagProperty = "popUpTag";
const char *indentationProperty = "popUpIndentation";
const int indentationStep = 12;
}

PopUpButton::PopUpButton(QWidget *parent)
    : Button(parent)
    , m_menu(new appkit::Menu(QString(), this))
{
    setObjectValue(-1);
    setCell(new PopUpButtonCell);
    setAlignment(Qt::AlignLeft);
    connect(m_menu, &QMenu::triggered, this, [this](QAction *item) {
        if (item && !item->isSeparator() && indexOfItem(item) >= 0) {
            m_lastChosen = item;
            setHighlighted(false);
            itemChosen(item);
        }
    });
    // A value set from outside (a binding, an interface file) selects by index.
    connect(this, &Control::objectValueChanged, this, [this](const QVariant &value) {
        QAction *item = itemAtIndex(value.toInt());
        m_selected = item && !item->isSeparator() ? item : nullptr;
        markSelection();
    });
    connect(m_menu, &QMenu::hovered, this, &PopUpButton::willHighlightItem);
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        setHighlighted(false);
        emit willHighlightItem(nullptr);
    });
}

PopUpButton::PopUpButton(bool pullsDown, QWidget *parent)
    : PopUpButton(parent)
{
    setPullsDown(pullsDown);
}

void PopUpButton::setPullsDown(bool pullsDown)
{
    m_pullsDown = pullsDown;
    itemsChanged();
}

// The selection follows its item when items come and go; a pop-up with items always shows one.
void PopUpButton::itemsChanged()
{
    if (m_selected && indexOfItem(m_selected) < 0)
        m_selected = nullptr;
    if (!m_selected && !m_pullsDown) {
        for (QAction *item : itemArray()) {
            if (!item->isSeparator()) {
                m_selected = item;
                break;
            }
        }
    }
    setObjectValue(indexOfItem(m_selected));
    markSelection();
    updateGeometry();
    setNeedsDisplay();
}

QAction *PopUpButton::addItemWithTitle(const QString &title, qint64 tag)
{
    QAction *item = insertItemWithTitle(title, numberOfItems());
    setTag(item, tag);
    return item;
}

void PopUpButton::addItemsWithTitles(const QStringList &titles)
{
    for (const QString &title : titles)
        addItemWithTitle(title);
}

QAction *PopUpButton::insertItemWithTitle(const QString &title, int index)
{
    auto *item = new QAction(title, m_menu);
    QAction *before = itemAtIndex(index);
    m_menu->insertAction(before, item);
    itemsChanged();
    return item;
}

QAction *PopUpButton::addSeparatorItem()
{
    QAction *separator = m_menu->addSeparator();
    itemsChanged();
    return separator;
}

QAction *PopUpButton::addItemWithView(const QString &title, QWidget *view)
{
    auto *item = new QWidgetAction(m_menu);
    item->setText(title);
    item->setDefaultWidget(view);
    // The menu does not see the pointer over an item's own view; the view tells instead.
    view->setProperty("popUpItem", QVariant::fromValue<QObject *>(item));
    view->installEventFilter(this);
    m_menu->addAction(item);
    itemsChanged();
    return item;
}

QAction *PopUpButton::addItemWithStyledTitle(const QList<StyledText> &runs)
{
    QString title;
    QString rich;
    for (const StyledText &run : runs) {
        title += run.text;
        QStringList style;
        if (run.foregroundColour)
            style << QStringLiteral("color: %1").arg(run.foregroundColour->name(QColor::HexArgb));
        if (run.font) {
            style << QStringLiteral("font-family: '%1'").arg(run.font->family());
            if (run.font->pixelSize() > 0)
                style << QStringLiteral("font-size: %1px").arg(run.font->pixelSize());
            else if (run.font->pointSizeF() > 0)
                style << QStringLiteral("font-size: %1pt").arg(run.font->pointSizeF());
            style << QStringLiteral("font-weight: %1").arg(run.font->bold() ? 700 : 400);
            if (run.font->italic())
                style << QStringLiteral("font-style: italic");
        }
        rich += QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(QStringLiteral("; ")),
                                                                     run.text.toHtmlEscaped());
    }
    auto *label = new QLabel(rich);
    label->setTextFormat(Qt::RichText);
    label->setAttribute(Qt::WA_Hover);
    // Laid out and highlighted as the menu's own items are.
    label->setContentsMargins(24, 3, 16, 3);
    label->setStyleSheet(QStringLiteral("QLabel:hover { background: palette(highlight); }"));
    return addItemWithView(title, label);
}

void PopUpButton::removeItemAtIndex(int index)
{
    QAction *item = itemAtIndex(index);
    if (!item)
        return;
    m_menu->removeAction(item);
    delete item;
    itemsChanged();
}

void PopUpButton::removeAllItems()
{
    m_menu->clear();
    itemsChanged();
}

QList<QAction *> PopUpButton::itemArray() const
{
    return m_menu->actions();
}

QAction *PopUpButton::itemAtIndex(int index) const
{
    const QList<QAction *> items = itemArray();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QAction *PopUpButton::lastItem() const
{
    const QList<QAction *> items = itemArray();
    return items.isEmpty() ? nullptr : items.last();
}

QStringList PopUpButton::itemTitles() const
{
    QStringList titles;
    for (const QAction *item : itemArray())
        titles.append(item->text());
    return titles;
}

void PopUpButton::setItemTitles(const QStringList &titles)
{
    removeAllItems();
    addItemsWithTitles(titles);
}

int PopUpButton::indexOfItem(const QAction *item) const
{
    return item ? int(itemArray().indexOf(const_cast<QAction *>(item))) : -1;
}

int PopUpButton::indexOfItemWithTitle(const QString &title) const
{
    const QList<QAction *> items = itemArray();
    for (int index = 0; index < items.size(); ++index) {
        if (!items[index]->isSeparator() && items[index]->text() == title)
            return index;
    }
    return -1;
}

int PopUpButton::indexOfItemWithTag(qint64 tag) const
{
    const QList<QAction *> items = itemArray();
    for (int index = 0; index < items.size(); ++index) {
        if (!items[index]->isSeparator() && PopUpButton::tag(items[index]) == tag)
            return index;
    }
    return -1;
}

QAction *PopUpButton::itemWithTitle(const QString &title) const
{
    return itemAtIndex(indexOfItemWithTitle(title));
}

qint64 PopUpButton::tag(const QAction *item)
{
    return item ? item->property(tagProperty).toLongLong() : 0;
}

void PopUpButton::setTag(QAction *item, qint64 tag)
{
    if (item)
        item->setProperty(tagProperty, tag);
}

int PopUpButton::indentationLevel(const QAction *item)
{
    return item ? item->property(indentationProperty).toInt() : 0;
}

void PopUpButton::setIndentationLevel(QAction *item, int level)
{
    if (!item)
        return;
    const int bounded = qBound(0, level, 15);
    const int previous = indentationLevel(item);
    item->setProperty(indentationProperty, bounded);
    // An item drawn by its own view moves its view's contents.
    if (auto *widgetItem = qobject_cast<QWidgetAction *>(item); widgetItem && widgetItem->defaultWidget()) {
        QWidget *view = widgetItem->defaultWidget();
        QMargins margins = view->contentsMargins();
        margins.setLeft(margins.left() + (bounded - previous) * indentationStep);
        view->setContentsMargins(margins);
    }
}

QAction *PopUpButton::selectedItem() const
{
    return m_selected;
}

int PopUpButton::indexOfSelectedItem() const
{
    return indexOfItem(m_selected);
}

// A pop-up's menu ticks the selected item.
void PopUpButton::markSelection()
{
    for (QAction *each : itemArray()) {
        if (each->isSeparator())
            continue;
        each->setCheckable(!m_pullsDown && each == m_selected);
        each->setChecked(!m_pullsDown && each == m_selected);
    }
    setNeedsDisplay();
}

QString PopUpButton::titleOfSelectedItem() const
{
    const QAction *item = selectedItem();
    return item ? item->text() : QString();
}

void PopUpButton::selectItemAtIndex(int index)
{
    QAction *item = itemAtIndex(index);
    m_selected = item && !item->isSeparator() ? item : nullptr;
    setObjectValue(indexOfItem(m_selected));
    markSelection();
}

void PopUpButton::selectItem(QAction *item)
{
    selectItemAtIndex(indexOfItem(item));
}

void PopUpButton::selectItemWithTitle(const QString &title)
{
    selectItemAtIndex(indexOfItemWithTitle(title));
}

bool PopUpButton::selectItemWithTag(qint64 tag)
{
    const int index = indexOfItemWithTag(tag);
    if (index < 0)
        return false;
    selectItemAtIndex(index);
    return true;
}

QString PopUpButton::title() const
{
    return m_pullsDown ? Button::title() : titleOfSelectedItem();
}

void PopUpButton::setTitle(const QString &title)
{
    if (m_pullsDown) {
        Button::setTitle(title);
        return;
    }
    if (indexOfItemWithTitle(title) < 0)
        addItemWithTitle(title);
    selectItemWithTitle(title);
}

void PopUpButton::popUpMenu()
{
    if (!isEnabled() || isMenuOpen())
        return;
    setHighlighted(true);
    m_menu->update();
    m_menu->setMinimumWidth(width());
    if (m_pullsDown) {
        m_menu->popup(mapToGlobal(QPoint(0, height())));
    } else {
        // The selected item over the title; QMenu places it under the given point.
        m_menu->popup(mapToGlobal(QPoint(0, 0)), selectedItem());
    }
}

void PopUpButton::cancelTracking()
{
    if (m_menu->isVisible())
        m_menu->hide();
    setHighlighted(false);
}

bool PopUpButton::isMenuOpen() const
{
    return m_menu->isVisible();
}

void PopUpButton::itemChosen(QAction *item)
{
    if (!m_pullsDown)
        selectItem(item);
    emit clicked();
    sendAction();
}

bool PopUpButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto *item = qobject_cast<QAction *>(watched->property("popUpItem").value<QObject *>());
        if (item && indexOfItem(item) >= 0)
            emit willHighlightItem(event->type() == QEvent::Enter ? item : nullptr);
    }
    return Button::eventFilter(watched, event);
}

void PopUpButton::mouseDown(const appkit::Event &)
{
    popUpMenu();
}

void PopUpButton::mouseDragged(const appkit::Event &) {}
void PopUpButton::mouseUp(const appkit::Event &) {}

void PopUpButton::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    if (qtEvent->key() == Qt::Key_Space || qtEvent->key() == Qt::Key_Down) {
        popUpMenu();
        return;
    }
    Button::keyDown(event, qtEvent);
}

}  // namespace platform::controls
