#include "platform/appkit/Overlay.h"

namespace platform::appkit {

Overlay::Overlay(QWidget *parentWindow)
    : QWidget(parentWindow ? parentWindow->window() : nullptr)
{
    setAttribute(Qt::WA_StyledBackground);
}

void Overlay::setScreenFrame(const QRect &frameOnScreen)
{
    QWidget *host = parentWidget();
    if (!host) {
        setGeometry(frameOnScreen);
        return;
    }
    QRect frame(host->mapFromGlobal(frameOnScreen.topLeft()), frameOnScreen.size());
    frame.setSize(frame.size().boundedTo(host->size()));
    frame.moveLeft(qBound(0, frame.left(), host->width() - frame.width()));
    frame.moveTop(qBound(0, frame.top(), host->height() - frame.height()));
    setGeometry(frame);
    raise();
}

QRect Overlay::screenFrame() const
{
    return parentWidget() ? QRect(parentWidget()->mapToGlobal(pos()), size()) : geometry();
}

}  // namespace platform::appkit
