/*
 * Watches the application's events for a key press inside a progress window and, if it matches a
 * shortcut of the Close item of the window underneath, triggers that item. The search goes from
 * the watched widget to its window, that window's parent, the document window and its menu bar; a
 * gap anywhere lets the event pass on.
 */
#include "application/windows/LMCloseKey.h"

#include "platform/appkit/ProgressWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The document window's Close item, whose key the progress window passes on.
QAction *closeItemOf(const QMainWindow &window)
{
    const QMenuBar *bar = window.menuBar();
    const QList<QAction *> items = bar ? bar->findChildren<QAction *>() : QList<QAction *>();
    // Matched by the command property, so the item's visible title does not matter.
    for (QAction *item : items)
        if (item->property("action").toString() == QLatin1String("performClose:"))
            return item;
    return nullptr;
}

}  // namespace

LMCloseKey::LMCloseKey(QObject *parent)
    : QObject(parent)
{
    // Installed on the application object, the filter sees a key before the widget it is meant
    // for.
    qApp->installEventFilter(this);
}

bool LMCloseKey::eventFilter(QObject *watched, QEvent *event)
{
    // An alert waits for its answer first.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activeModalWidget())
        return false;
    const auto *progress = qobject_cast<platform::appkit::ProgressWindow *>(static_cast<QWidget *>(watched)->window());
    const QWidget *over = progress ? progress->parentWidget() : nullptr;
    const auto *documentWindow = over ? qobject_cast<QMainWindow *>(over->window()) : nullptr;
    QAction *close = documentWindow ? closeItemOf(*documentWindow) : nullptr;
    if (!close || !close->shortcuts().contains(QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination())))
        return false;
    close->trigger();
    // True ends the event here, so the progress window does not handle the key as well.
    return true;
}
