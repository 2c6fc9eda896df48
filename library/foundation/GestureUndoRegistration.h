#pragma once

#include "platform/foundation/UndoManager.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// Undo registration for property setters, so that everything one mouse drag or one trackpad
// gesture changes comes back as one step per key, holding the value from before the gesture.
//
// One gesture runs at a time in the whole process (shared by every undo manager): its target
// and the keys already registered for it. During a gesture, a second change of a key already
// registered for the target is absorbed. The gesture ends when another object registers, when
// the left button is pressed or released anywhere (or the program loses focus), when the owner
// of a trackpad gesture says it ended, when a change is made with the button up outside a
// trackpad gesture, and whenever any undo manager undoes or redoes. Registrations made while
// undoing or redoing are never absorbed, so that every undone step gets its redo step.
//
// Targets implement VXKeyValueCoding (undo sets the old value back through the ordinary setter)
// and are held weakly, both by the gesture and by the steps. Main thread only.
namespace QVXExtension {

// `value` is the property's current value, which undo restores; `gesture` is true while a
// trackpad gesture runs on the caller. True when a new step was registered (the caller may then
// name it more precisely), false when the change was absorbed. A new step is named after the
// localised key unless its group already has a name.
bool registerMouseAwareUndoWithTarget(platform::foundation::UndoManager &undoManager, QObject *target,
                                      const QVariant &value, const QString &key, bool gesture);
// Ends the running gesture when it belongs to the object.
void gestureEndedFor(const QObject *object);
// A plain step for the value under `key`, for a target that is no VXKeyValueCoding (its action
// restores the value itself); never absorbed. Named after the localised key unless its group
// already has a name, as the steps above are.
void registerKeyUndoWithTarget(platform::foundation::UndoManager &undoManager, const void *target, const QString &key,
                               std::function<void()> action);
// A plain step, named after the localised selector name ("undoRemoveShade:"); never absorbed.
void registerUndoWithTarget(platform::foundation::UndoManager &undoManager, const void *target,
                            const QString &selectorName, std::function<void()> action);
// True while a mouse-button gesture is being recorded (its event monitors are installed).
bool recordingInProgress();

}  // namespace QVXExtension
