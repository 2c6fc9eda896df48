#pragma once

#include <QPointF>
#include <QString>
#include <QtCore/qnamespace.h>

namespace platform::appkit {

// One input event as views receive it: where it happened in the window and in the receiving
// view, which button and modifier keys, and for presses how many clicks in a row it completes.
struct Event {
    enum class Type {
        MouseDown, MouseDragged, MouseUp, MouseMoved, MouseEntered, MouseExited,
        ScrollWheel, Magnify, Rotate, KeyDown, KeyUp
    };

    Type type = Type::MouseMoved;
    QPointF locationInWindow;
    QPointF locationInView;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifierFlags;
    int clickCount = 0;
    // Scroll wheel, in points.
    double deltaX = 0;
    double deltaY = 0;
    // The device gives exact distances (a touchpad) rather than notches of a wheel.
    bool hasPreciseScrollingDeltas = false;
    // Gestures: relative magnification (0.1 = ten percent larger) and rotation in degrees.
    double magnification = 0;
    double rotation = 0;
    // Keys.
    int keyCode = 0;
    QString characters;
    bool isRepeat = false;
    // The tracking area's user data for entered, exited and moved events it caused.
    QString trackingName;
};

}  // namespace platform::appkit
