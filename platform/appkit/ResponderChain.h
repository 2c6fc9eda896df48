#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform::appkit {

// Sends a command by name to the first object that performs it: the given target, or with no
// target the focused widget of the active window and then its ancestors up to the window
// (views perform what they have handlers for). Answers whether someone performed it.
namespace ResponderChain {
bool sendAction(const QString &action, QObject *target, QObject *sender);
// Whether a target that is not a view has a slot for the action (taking the sender or nothing).
bool hasSlotFor(const QString &action, const QObject *target);
// The chain starting at a given widget instead of the focused one.
bool sendActionFrom(QWidget *firstResponder, const QString &action, QObject *sender);
}

}  // namespace platform::appkit
