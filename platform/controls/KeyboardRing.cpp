#include "platform/controls/KeyboardRing.h"

#include <QEvent>
#include <QPainter>

namespace platform::controls {

KeyboardRing::KeyboardRing(QWidget *control)
    : QWidget(control)
{
    setObjectName(QStringLiteral("keyboardRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
}

void KeyboardRing::showOn(QWidget *control, bool shown)
{
    auto *ring = control->findChild<KeyboardRing *>(QStringLiteral("keyboardRing"), Qt::FindDirectChildrenOnly);
    if (!ring && !shown)
        return;
    if (!ring)
        ring = new KeyboardRing(control);
    ring->setGeometry(control->rect());
    ring->raise();
    ring->setVisible(shown);
}

bool KeyboardRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void KeyboardRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

}  // namespace platform::controls
