#include "application/windows/LMQuitKey.h"

#include "application/windows/LMMainMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

LMQuitKey::LMQuitKey(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool LMQuitKey::eventFilter(QObject *watched, QEvent *event)
{
    // The key of the menu bar's Quit item; the desktop's standard Quit key is not defined everywhere.
    if (event->type() != QEvent::KeyPress
        || static_cast<QKeyEvent *>(event)->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An alert waits for its answer first.
    if (!widget || QApplication::activeModalWidget())
        return false;
    QWidget *window = widget->window();
    if (window->findChild<QMenuBar *>())
        return false;
    LMMainMenu::perform(QStringLiteral("terminate:"), nullptr, window);
    return true;
}
