#include "platform/appkit/DragAndDrop.h"

#include "platform/appkit/Pasteboard.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace platform::appkit {

Qt::DropAction DragAndDrop::beginDrag(QWidget *source, QMimeData *data, const QImage &image,
                                      Qt::DropActions allowed)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(data);
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    return drag->exec(allowed);
}

DropDestination::DropDestination(QWidget *widget, const QStringList &mimeTypes, Perform perform, Validate validate)
    : QObject(widget)
    , m_mimeTypes(mimeTypes)
    , m_perform(std::move(perform))
    , m_validate(std::move(validate))
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool DropDestination::offersRegisteredType(const QMimeData *data) const
{
    for (const QString &type : m_mimeTypes) {
        if (data->hasFormat(type))
            return true;
    }
    return false;
}

bool DropDestination::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // QMimeData is read-only here; the pasteboard only reads it.
        Pasteboard data(const_cast<QMimeData *>(drag->mimeData()));
        const QPoint location = drag->position().toPoint();
        const Qt::DropAction action = !offersRegisteredType(drag->mimeData()) ? Qt::IgnoreAction
            : m_validate ? m_validate(data, location) : Qt::CopyAction;
        if (action == Qt::IgnoreAction || !(drag->possibleActions() & action)) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        Pasteboard data(const_cast<QMimeData *>(drop->mimeData()));
        if (offersRegisteredType(drop->mimeData()) && m_perform(data, drop->position().toPoint()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace platform::appkit
