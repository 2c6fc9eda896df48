#include "platform/appkit/WindowList.h"

#include "platform/appkit/Window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::appkit {

QWidget *windowOf(const QWidget *view)
{
    if (!view)
        return nullptr;
    QWidget *window = view->window();
    if (window != view || view->isVisible() || qobject_cast<const Window *>(view))
        return window;
    return nullptr;
}

QList<QWidget *> windowList()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    // The platform windows are kept in the order they were made, which the widget set is not.
    const QWindowList platformWindows = QGuiApplication::allWindows();
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible() && widget->windowHandle())
            windows.append(widget);
    }
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) {
        return platformWindows.indexOf(a->windowHandle()) < platformWindows.indexOf(b->windowHandle());
    });
    return windows;
}

QWidget *windowForSheet(const QWidget *view)
{
    if (QWidget *window = windowOf(view))
        return window;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QList<QWidget *> windows = windowList();
    return windows.isEmpty() ? nullptr : windows.front();
}

}  // namespace platform::appkit
