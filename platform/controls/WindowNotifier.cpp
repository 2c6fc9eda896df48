#include "platform/controls/WindowNotifier.h"

#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QWidget>

namespace platform::controls {

WindowNotifier::WindowNotifier(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void WindowNotifier::watch(QWidget *window)
{
    if (window && !window->findChild<WindowNotifier *>(QString(), Qt::FindDirectChildrenOnly))
        new WindowNotifier(window);
}

bool WindowNotifier::eventFilter(QObject *watched, QEvent *event)
{
    QString name;
    switch (event->type()) {
    case QEvent::Close: name = willCloseNotification(); break;
    case QEvent::WindowActivate: name = didBecomeKeyNotification(); break;
    case QEvent::WindowDeactivate: name = didResignKeyNotification(); break;
    case QEvent::Move: name = didMoveNotification(); break;
    case QEvent::Resize: name = didResizeNotification(); break;
    default: break;
    }
    if (!name.isEmpty())
        foundation::NotificationCenter::defaultCenter().post(name, watched);
    return false;
}

}  // namespace platform::controls
