/*
 * Ends the edit and announces it when the inner editor loses the focus, or asks for the focus back
 * when the edit cannot end. The event filter passes the loss to resignFirstResponder.
 */
#include "library/controls/VXTextField.h"

#include "platform/foundation/NotificationCenter.h"

#include <QFocusEvent>
#include <QLineEdit>

VXTextField::VXTextField(QWidget *parent)
    : TextField(parent)
{
}

bool VXTextField::resignFirstResponder()
{
    // A field that is not being edited has nothing to refuse and goes straight to the notice,
    // which is posted after the edit has ended.
    if (isEditing() && !endEditing())
        return false;
    platform::foundation::NotificationCenter::defaultCenter().post(resignFirstResponderNotification(), this);
    return true;
}

bool VXTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &editor() && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !resignFirstResponder()) {
            // Refused: take the focus back once Qt has finished moving it.
            QMetaObject::invokeMethod(&editor(), [field = &editor()] { field->setFocus(Qt::OtherFocusReason); },
                                      Qt::QueuedConnection);
        }
    }
    return TextField::eventFilter(watched, event);
}
