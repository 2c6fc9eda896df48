/*
 * Turns an action's name into a call on a live object. With a target, a View is asked through
 * tryToPerform and other objects have a slot invoked through Qt's meta-object. Without one, the
 * search climbs from the focused widget, or from the active window when nothing has focus.
 */
#include "platform/appkit/ResponderChain.h"

#include "platform/appkit/View.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace platform::appkit::ResponderChain {

namespace {

QByteArray slotName(const QString &action)
{
    // Drops a single trailing colon: "print:" gives "print", and "print" stays as it is.
    return action.chopped(action.endsWith(QLatin1Char(':')) ? 1 : 0).toLatin1();
}

bool takesSender(const QByteArray &slot, const QObject *target)
{
    // indexOfMethod compares exact text, so the signature is normalized first; inherited methods
    // are found too.
    return target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + "(QObject*)")) >= 0;
}

bool takesNothing(const QByteArray &slot, const QObject *target)
{
    return target->metaObject()->indexOfMethod(slot + "()") >= 0;
}

}  // namespace

bool hasSlotFor(const QString &action, const QObject *target)
{
    const QByteArray slot = slotName(action);
    return takesSender(slot, target) || takesNothing(slot, target);
}

bool sendActionFrom(QWidget *firstResponder, const QString &action, QObject *sender)
{
    for (QWidget *widget = firstResponder; widget; widget = widget->parentWidget()) {
        // Widgets that are not views are passed over, as are views that decline.
        if (auto *view = qobject_cast<View *>(widget); view && view->tryToPerform(action, sender))
            return true;
        // A dialog's parentWidget() can be another window, so the climb stops here to keep the
        // action in its own window.
        if (widget->isWindow())
            break;
    }
    return false;
}

bool sendAction(const QString &action, QObject *target, QObject *sender)
{
    if (target) {
        if (auto *view = qobject_cast<View *>(target))
            return view->tryToPerform(action, sender);
        // Any other object performs the action through a slot of that name taking the sender,
        // or taking nothing.
        // Asking the meta-object first keeps Qt from logging a miss for the form that is absent.
        const QByteArray slot = slotName(action);
        if (takesSender(slot, target))
            return QMetaObject::invokeMethod(target, slot.constData(), Q_ARG(QObject *, sender));
        return takesNothing(slot, target) && QMetaObject::invokeMethod(target, slot.constData());
    }
    QWidget *first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    return sendActionFrom(first, action, sender);
}

}  // namespace platform::appkit::ResponderChain
