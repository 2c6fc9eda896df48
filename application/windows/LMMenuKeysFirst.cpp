/*
 * Consumes the ShortcutOverride event that Qt sends to the focused widget ahead of a shortcut,
 * when an enabled menu action of that widget's window has the pressed keys. The widget then gets
 * no chance to claim them. One filter on the application object does this for the program's
 * widgets, and it lets editing keys through before it searches the menu.
 */
#include "application/windows/LMMenuKeysFirst.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

namespace {

bool isEditingKey(const QKeyEvent &press)
{
    for (const auto key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                           QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::Backspace})
        if (press.matches(key))
            return true;
    return false;
}

bool menuCarries(const QWidget *focused, const QKeySequence &keys)
{
    const auto *window = qobject_cast<const QMainWindow *>(focused->window());
    const QMenuBar *bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return false;
    const QList<QAction *> items = bar->findChildren<QAction *>();
    // A disabled item does not take the key, which then stays with the focused widget.
    return std::any_of(items.begin(), items.end(), [&keys](const QAction *item) {
        return item->isEnabled() && item->shortcuts().contains(keys);
    });
}

}  // namespace

void LMMenuKeysFirst::install()
{
    static LMMenuKeysFirst *installed = nullptr;
    if (installed)
        return;
    installed = new LMMenuKeysFirst(qApp);
    qApp->installEventFilter(installed);
}

bool LMMenuKeysFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const auto *press = static_cast<QKeyEvent *>(event);
    // Plain typing has no modifier and stays with the widget, while Shift with a letter goes on to
    // the menu lookup.
    if (press->modifiers() == Qt::NoModifier || isEditingKey(*press))
        return false;
    // Left unaccepted, the override lets the shortcut run.
    return menuCarries(static_cast<QWidget *>(watched), QKeySequence(press->keyCombination()));
}
