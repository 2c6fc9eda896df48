/*
 * Collapses a run of continuous changes into one undo step by remembering which action names have
 * already registered since the last gesture ended. registerFirstChange() checks that list,
 * installs the event monitors if needed and hands the undo action on. The monitors call
 * endGesture(), which empties the list, so the next change registers again. All of this state sits
 * in one Gesture shared by the whole process.
 */
#include "Tessarine/foundation/FirstChangeUndo.h"

#include "platform/appkit/EventMonitor.h"

#include <QKeyEvent>
#include <QStringList>

#include <memory>

using platform::appkit::EventMonitor;
using platform::foundation::UndoManager;

namespace Tessarine {

namespace {

// The monitors live only as long as a gesture: installMonitors() fills the pointers that are empty
// and endGesture() empties them again together with the names.
struct Gesture {
    QStringList actionNames;
    std::unique_ptr<EventMonitor> localMouseMonitor;
    std::unique_ptr<EventMonitor> localKeyMonitor;
    std::unique_ptr<EventMonitor> globalMouseMonitor;
};

Gesture &gesture()
{
    static Gesture shared;
    return shared;
}

void endGesture()
{
    Gesture &current = gesture();
    // Iterates over addresses, because the owning pointers inside the shared Gesture must
    // themselves be reset.
    for (std::unique_ptr<EventMonitor> *monitor :
         {&current.localMouseMonitor, &current.localKeyMonitor, &current.globalMouseMonitor}) {
        if (*monitor) {
            (*monitor)->remove();
            monitor->reset();
        }
    }
    current.actionNames.clear();
}

// A press of a modifier alone is not a key stroke of its own (the desktop reports it as a change
// of the modifier flags), so it leaves the gesture running.
bool producesCharacters(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown:
        return false;
    default:
        return true;
    }
}

bool isLeftButton(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

void installMonitors()
{
    Gesture &current = gesture();
    if (!current.localMouseMonitor) {
        // Release counts as well as press: the first change of a drag registers, later ones find
        // their name listed, and the release clears the list for the next drag.
        current.localMouseMonitor = EventMonitor::addLocalMonitor(
            {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}, [](QEvent *event) {
                if (isLeftButton(event))
                    endGesture();
            });
    }
    if (!current.localKeyMonitor) {
        current.localKeyMonitor =
            EventMonitor::addLocalMonitor({QEvent::KeyPress, QEvent::KeyRelease}, [](QEvent *event) {
                if (producesCharacters(*static_cast<QKeyEvent *>(event)))
                    endGesture();
            });
    }
    if (!current.globalMouseMonitor)
        current.globalMouseMonitor = EventMonitor::addGlobalMonitor([](QEvent *) { endGesture(); });
}

}  // namespace

void registerFirstChange(UndoManager &undoManager, const void *target, const QString &actionName,
                         std::function<void()> undoAction)
{
    Gesture &current = gesture();
    // A repeated name drops its undoAction, so undoing runs the action given by the gesture's
    // first call.
    if (current.actionNames.contains(actionName))
        return;
    current.actionNames.append(actionName);
    installMonitors();
    undoManager.registerUndo(target, std::move(undoAction));
    // Named after registering: the step opens the event's group, and naming first would rename
    // the previous step instead.
    if (!undoManager.isUndoing() && !undoManager.isRedoing())
        undoManager.setActionName(actionName);
}

}  // namespace Tessarine
