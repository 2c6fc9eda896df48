#include "platform/controls/CloseKeys.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace platform::controls {

CloseKeys::CloseKeys(QWidget *closed, std::function<void()> close, const QList<QKeySequence> &alsoClosing)
    : QObject(closed)
    , m_closed(closed)
    , m_close(std::move(close))
{
    closed->installEventFilter(this);
    for (const QKeySequence &keys : alsoClosing) {
        auto *shortcut = new QShortcut(keys, closed);
        shortcut->setContext(closed->isWindow() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { m_close(); });
    }
}

void CloseKeys::alsoFrom(QWidget *widget)
{
    if (widget && widget != m_closed)
        widget->installEventFilter(this);
}

bool CloseKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *press = static_cast<QKeyEvent *>(event);
    if (press->key() != Qt::Key_Escape || press->modifiers() != Qt::NoModifier || !m_closed->isVisible())
        return false;
    m_close();
    return true;
}

}  // namespace platform::controls
