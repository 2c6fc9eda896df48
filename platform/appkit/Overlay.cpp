#include "platform/appkit/Overlay.h"

namespace platform::appkit {

Overlay::Overlay(QWidget *parentWindow)
    : QWidget(parentWindow->window())
{
    setAttribute(Qt::WA_StyledBackground);
}

void Overlay::setScreenFrame(const QRect &frameOnScreen)
{
    QWidget *host = parentWidget();
    QRect frame(host->mapFromGlobal(frameOnScreen.topLeft()), frameOnScreen.size());
    frame.setSize(frame.size().boundedTo(host->size()));
    frame.moveLeft(qBound(0, frame.left(), host->width() - frame.width()));
    frame.moveTop(qBound(0, frame.top(), host->height() - frame.height()));
    setGeometry(frame);
    raise();
}

QRect Overlay::screenFrame() const
{
    return QRect(parentWidget()->mapToGlobal(pos()), size());
}

}  // namespace platform::appkit
