#include "platform/controls/KeyboardSight.h"

#include "platform/controls/KeyboardRing.h"
#include "platform/controls/ScrollView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace platform::controls {

namespace {

// A scrolling view whose style draws no focus frame: text views and scrolling areas, not lists,
// which show it on their current row.
bool drawsNoFocusFrame(const QWidget *control)
{
    return qobject_cast<const QAbstractScrollArea *>(control) && !qobject_cast<const QAbstractItemView *>(control);
}

// Whether a Tab or Shift+Tab the person pressed is being delivered. Qt moves the keyboard "by
// Tab" also when the control holding it is hidden or removed; such a move scrolls nothing.
bool tabBeingPressed = false;

}  // namespace

KeyboardSight::KeyboardSight() : QObject(qApp)
{
    qApp->installEventFilter(this);
}

void KeyboardSight::install()
{
    // Owned by the application object, so that it goes with it instead of outliving it unowned.
    static QPointer<KeyboardSight> installed;
    if (installed.isNull())
        installed = new KeyboardSight;
}

bool KeyboardSight::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !tabBeingPressed) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // The keyboard moves while the press is delivered; the flag is down again after it.
            tabBeingPressed = true;
            QTimer::singleShot(0, qApp, [] { tabBeingPressed = false; });
        }
    }
    // Every object of the program passes here, some of libraries built without type information
    // (Qt WebEngine's): only the receivers of the events looked at are touched.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::FocusIn && type != QEvent::FocusOut) || !watched->isWidgetType())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    // A window opening shows where its keyboard is.
    if (type == QEvent::Show) {
        if (control->isWindow())
            control->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
    if (type == QEvent::FocusOut) {
        if (drawsNoFocusFrame(control))
            KeyboardRing::showOn(control, false);
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && tabBeingPressed)
        ScrollView::scrollRectToVisible(control, QRectF(control->rect()));
    if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // A window coming back to the front shows the keyboard as it showed it before.
    if (reason != Qt::ActiveWindowFocusReason)
        control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (drawsNoFocusFrame(control) && control->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        KeyboardRing::showOn(control, true);
    return false;
}

}  // namespace platform::controls
