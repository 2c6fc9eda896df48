#pragma once

#include <QKeyEvent>
#include <QtCore/qnamespace.h>

#include <cmath>

// What the modifier keys mean while holders are edited, the same for every holder. The keys of
// the original desk layout map onto this desktop's: Command is Ctrl, Option is Alt, Control is
// Meta. Ctrl switches snapping off, Shift turns in coarse steps, Alt held at the release of a
// holder drag leaves a copy behind, and all three of Ctrl, Alt and Meta hide the handles so the
// picture can be judged alone.
namespace LMModifierKeys {

constexpr Qt::KeyboardModifier command = Qt::ControlModifier;
constexpr Qt::KeyboardModifier option = Qt::AltModifier;
constexpr Qt::KeyboardModifier control = Qt::MetaModifier;

inline bool snapsOff(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(command);
}

inline bool copies(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(option);
}

inline bool hidesControls(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(command) && modifiers.testFlag(option) && modifiers.testFlag(control);
}

// The keys held once a key event has been handled: a modifier key's own press or release
// changes the state the event reports.
inline Qt::KeyboardModifiers modifiersAfter(const QKeyEvent &event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Control: own = Qt::ControlModifier; break;
    case Qt::Key_Alt: own = Qt::AltModifier; break;
    case Qt::Key_Meta: own = Qt::MetaModifier; break;
    case Qt::Key_Shift: own = Qt::ShiftModifier; break;
    default: return modifiers;
    }
    modifiers.setFlag(own, event.type() == QEvent::KeyPress);
    return modifiers;
}

// A turn in degrees as the keys want it: free with Ctrl, else to 45 degrees with Shift and to 5
// without.
inline double steppedRotation(double degrees, Qt::KeyboardModifiers modifiers)
{
    if (snapsOff(modifiers))
        return degrees;
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? 45.0 : 5.0;
    return std::round(degrees / step) * step;
}

}  // namespace LMModifierKeys
