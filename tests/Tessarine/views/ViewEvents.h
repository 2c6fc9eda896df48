#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events as the window system gives them, the held buttons carried along.
namespace ViewEvents {

inline void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
inline void press(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}
inline void drag(QWidget *widget, const QPointF &to)
{
    sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}
inline void release(QWidget *widget, const QPointF &at)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

}  // namespace ViewEvents
