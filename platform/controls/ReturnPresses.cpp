#include "platform/controls/ReturnPresses.h"

#include <QAbstractButton>
#include <QShortcut>

namespace platform::controls {

ReturnPresses::ReturnPresses(QAbstractButton &button)
    : QObject(&button)
{
    QAbstractButton *pressed = &button;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // A shortcut of the button's window: a control that uses Return (a text field) takes it
        // first, and a disabled button takes none.
        auto *shortcut = new QShortcut(QKeySequence(key), &button);
        connect(shortcut, &QShortcut::activated, pressed, [pressed] {
            if (pressed->isEnabled() && pressed->isVisible())
                pressed->click();
        });
    }
}

}  // namespace platform::controls
