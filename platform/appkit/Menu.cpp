#include "platform/appkit/Menu.h"

#include "platform/appkit/ResponderChain.h"

#include <QWidget>

namespace platform::appkit {

namespace {
const char *const mixedProperty = "mixedState";
}

Menu::Menu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
    connect(this, &QMenu::aboutToShow, this, &Menu::update);
    connect(this, &QMenu::hovered, this, [this](QAction *item) {
        if (m_highlight)
            m_highlight(item);
    });
}

QString Menu::literalTitle(const QString &title)
{
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction *Menu::addItem(const QString &title, const QString &action, const QKeySequence &keyEquivalent)
{
    QAction *item = addAction(title);
    item->setData(action);
    item->setShortcut(keyEquivalent);
    connect(item, &QAction::triggered, this, [this, item] {
        ResponderChain::sendAction(actionName(item), m_target, item);
    });
    return item;
}

QString Menu::actionName(const QAction *item)
{
    return item->data().toString();
}

void Menu::setState(QAction *item, State state)
{
    item->setCheckable(state != State::Off || item->isCheckable());
    item->setChecked(state != State::Off);
    // Qt has no mixed check mark: a mixed item shows checked and says so in a property.
    item->setProperty(mixedProperty, state == State::Mixed);
}

Menu::State Menu::state(const QAction *item)
{
    if (item->property(mixedProperty).toBool())
        return State::Mixed;
    return item->isChecked() ? State::On : State::Off;
}

void Menu::update()
{
    for (QAction *item : actions()) {
        if (item->isSeparator() || item->menu())
            continue;
        item->setEnabled(!m_validator || m_validator(item));
    }
}

QAction *Menu::popUp(QWidget *view, const QPoint &location, QAction *positioningItem)
{
    return exec(view->mapToGlobal(location), positioningItem);
}

}  // namespace platform::appkit
