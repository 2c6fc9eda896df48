#include "platform/controls/AccessKeyStyle.h"

#include "platform/controls/KeyboardSight.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace platform::controls {

namespace {

// Alt on its own: with Ctrl, Shift or Meta it is part of another key.
bool isAltAlone(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers others = Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier;
    return key->key() == Qt::Key_Alt && !(key->modifiers() & others);
}

bool menusHaveTheKeyboard()
{
    return qobject_cast<QMenuBar *>(QApplication::focusWidget()) || qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

}  // namespace

AccessKeyStyle::AccessKeyStyle(QStyle *base) : QProxyStyle(base) {}

void AccessKeyStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    // Alt reaches whichever widget has the keyboard: the application sees them all. (Set before
    // the application exists, the style hears nothing.)
    if (application) {
        application->installEventFilter(this);
        KeyboardSight::install();
    }
}

void AccessKeyStyle::unpolish(QApplication *application)
{
    if (application)
        application->removeEventFilter(this);
    QProxyStyle::unpolish(application);
}

int AccessKeyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_UnderlineShortcut: return m_marked ? 1 : 0;
    case SH_MenuBar_AltKeyNavigation: return 1;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

bool AccessKeyStyle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isAltAlone(static_cast<QKeyEvent *>(event))) {
            m_altHeld = true;
            setMarked(true);
        }
        break;
    case QEvent::KeyRelease:
        if (m_altHeld && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
            m_altHeld = false;
            // After the menu bar has heard the release, which may give it the keyboard.
            QMetaObject::invokeMethod(this, &AccessKeyStyle::keepMarksWhileMenusHaveTheKeyboard, Qt::QueuedConnection);
        }
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        if (m_marked && !m_altHeld)
            QMetaObject::invokeMethod(this, &AccessKeyStyle::keepMarksWhileMenusHaveTheKeyboard, Qt::QueuedConnection);
        break;
    default: break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void AccessKeyStyle::keepMarksWhileMenusHaveTheKeyboard()
{
    if (!m_altHeld)
        setMarked(m_marked && menusHaveTheKeyboard());
}

void AccessKeyStyle::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    // Only menus are drawn again at once; other controls show the change when they next paint.
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->isVisible() && (qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget)))
            widget->update();
}

}  // namespace platform::controls
