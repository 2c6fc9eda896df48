#include "platform/appkit/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform::appkit {

KeyboardReturn::KeyboardReturn(QWidget &opened)
    : QObject(&opened), m_opened(opened)
{
    opened.installEventFilter(this);
}

void KeyboardReturn::takeKeyboard(QWidget &opened)
{
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    takeKeyboard(opened, keyboard && keyboard->window() != &opened ? keyboard : nullptr);
}

void KeyboardReturn::takeKeyboard(QWidget &opened, QWidget *from)
{
    auto *keeper = opened.findChild<KeyboardReturn *>(QString(), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new KeyboardReturn(opened);
    if (from)
        keeper->m_origin = from;
    opened.raise();
    opened.activateWindow();
}

bool KeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_opened && event->type() == QEvent::Hide && !m_opened.isVisible()) {
        // Only a window that still had the keyboard gives it back: a person who went on in
        // another window keeps the keyboard there.
        const QWidget *active = QApplication::activeWindow();
        if (active == &m_opened || !active)
            QMetaObject::invokeMethod(this, [this] { giveBack(); }, Qt::QueuedConnection);
        else
            m_origin = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardReturn::giveBack()
{
    QWidget *origin = m_origin;
    m_origin = nullptr;
    if (!origin || !origin->isVisible() || m_opened.isVisible())
        return;
    origin->window()->activateWindow();
    origin->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace platform::appkit
