#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QKeyEvent;

namespace platform::appkit {

// The standard editing command a key press stands for ("moveLeft:", "deleteBackward:",
// "insertNewline:", "cancelOperation:", …), or an empty text for keys that are not commands
// (ordinary characters are typed, not commanded).
namespace KeyCommands {
QString commandForKey(int key, Qt::KeyboardModifiers modifiers);
QString commandForEvent(const QKeyEvent &event);
}

}  // namespace platform::appkit
