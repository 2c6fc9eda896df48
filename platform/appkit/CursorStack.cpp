#include "platform/appkit/CursorStack.h"

#include <QGuiApplication>
#include <QPixmap>

namespace platform::appkit::CursorStack {

namespace {
int pushed = 0;
}

QCursor systemCursor(SystemCursor cursor)
{
    switch (cursor) {
    case SystemCursor::Arrow: return Qt::ArrowCursor;
    case SystemCursor::OpenHand: return Qt::OpenHandCursor;
    case SystemCursor::ClosedHand: return Qt::ClosedHandCursor;
    case SystemCursor::Copy: return Qt::DragCopyCursor;
    case SystemCursor::ResizeLeftRight: return Qt::SizeHorCursor;
    case SystemCursor::ResizeUpDown: return Qt::SizeVerCursor;
    case SystemCursor::IBeam: return Qt::IBeamCursor;
    case SystemCursor::PointingHand: return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

QCursor imageCursor(const QImage &image, const QPoint &hotSpot)
{
    const int x = qBound(0, hotSpot.x(), qMax(0, image.width() - 1));
    const int y = qBound(0, hotSpot.y(), qMax(0, image.height() - 1));
    return QCursor(QPixmap::fromImage(image), x, y);
}

void push(const QCursor &cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
    ++pushed;
}

void pop()
{
    if (pushed == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --pushed;
}

int depth()
{
    return pushed;
}

}  // namespace platform::appkit::CursorStack
