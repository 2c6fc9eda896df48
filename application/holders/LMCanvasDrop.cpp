#include "application/holders/LMCanvasDrop.h"

#include "application/holders/LMCanvasView.h"
#include "application/package/LMPasteboardPhoto.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/browsers/VXGridItem.h"
#include "library/foundation/VXCachedImage.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"

#include <QDropEvent>

using platform::appkit::Pasteboard;

namespace {

const QString uriListType = QStringLiteral("text/uri-list");
const QString textType = QStringLiteral("text/plain");

std::optional<QString> privateText(const Pasteboard &data, const QString &type)
{
    const std::optional<QVariant> value = data.propertyList(type);
    if (!value || value->typeId() != QMetaType::QString || value->toString().isEmpty())
        return std::nullopt;
    return value->toString();
}

}  // namespace

LMCanvasDrop::LMCanvasDrop(LMCanvasView *canvas) : QObject(canvas), m_canvas(canvas)
{
    new platform::appkit::DropDestination(
        canvas, draggedTypes(),
        [this](Pasteboard &data, const QPoint &) { return performDragOperation(data, m_dropModifiers); },
        [this](Pasteboard &data, const QPoint &location) {
            if (!acceptsDrag(data))
                return Qt::IgnoreAction;
            m_dragging = true;
            updateForDragLocation(location);
            return Qt::CopyAction;
        });
    // Installed after the destination, so it sees the events first.
    canvas->installEventFilter(this);
}

QStringList LMCanvasDrop::draggedTypes()
{
    return QStringList{uriListType, textType, Pasteboard::mimeTypeForPrivateType(VXGridItem::localImagePasteboardType),
                       Pasteboard::mimeTypeForPrivateType(cloudIdentifierType)}
        + LMPasteboardPhoto::imageDataTypes();
}

bool LMCanvasDrop::acceptsDrag(const Pasteboard &data)
{
    return data.hasType(cloudIdentifierType) || data.hasType(VXGridItem::localImagePasteboardType)
        || LMPasteboardPhoto::mayHold(data);
}

bool LMCanvasDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragLeave)
        draggingExited();
    else if (event->type() == QEvent::Drop)
        m_dropModifiers = static_cast<QDropEvent *>(event)->modifiers();
    return QObject::eventFilter(watched, event);
}

void LMCanvasDrop::draggingExited()
{
    m_dragging = false;
    updateDragTarget(nullptr);
}

void LMCanvasDrop::updateForDragLocation(const QPoint &location)
{
    updateDragTarget(m_canvas->hitTestInCanvas(location));
}

void LMCanvasDrop::updateDragTarget(QWidget *view)
{
    if (view == m_dragTarget)
        return;
    auto *holder = qobject_cast<LMBasicImageholderView *>(view);
    if (view && (!holder || holder->isTextHolder()))
        return;
    if (m_dragTarget)
        m_dragTarget->showDropZone(false);
    m_dragTarget = holder && holder->isEditable() ? holder : nullptr;
    if (m_dragTarget)
        m_dragTarget->showDropZone(true);
}

bool LMCanvasDrop::performDragOperation(const Pasteboard &data, Qt::KeyboardModifiers modifiers)
{
    m_dragging = false;
    QPointer<LMBasicImageholderView> target = m_dragTarget;
    if (!target)
        return false;
    target->showDropZone(false);
    // A drop from another program leaves that program in front: the window dropped on comes
    // forward, and whatever the drop reports opens over it, not over another document.
    QWidget *window = target->window();
    if (window) {
        window->raise();
        window->activateWindow();
    }
    const bool keepName = modifiers & Qt::ControlModifier;

    VXCachedImage::Pointer image;
    QString name;
    const std::optional<QString> cloud = privateText(data, cloudIdentifierType);
    if (!cloud) {
        if (const std::optional<QString> grid = privateText(data, VXGridItem::localImagePasteboardType)) {
            image = LMPasteboardPhoto::imageAtPath(*grid);
            name = *grid;
        }
        if (!image) {
            // A file that is no readable picture is reported, and the holder keeps its own.
            const std::optional<LMPasteboardPhoto> photo =
                LMPasteboardPhoto::read(data, QVXExtension::localized(QStringLiteral("Dropped Image")) + QStringLiteral(".png"),
                                        nullptr, window);
            if (photo) {
                image = photo->image;
                name = photo->name;
            }
        }
        if (!image) {
            updateDragTarget(nullptr);
            return false;
        }
    }

    platform::foundation::UndoManager *manager = target->undoManager();
    if (manager)
        manager->beginUndoGrouping();
    const QString displayName = target->displayName();
    if (cloud) {
        target->setCloudIdentifier(*cloud);
    } else {
        if (!target->cloudIdentifier().isEmpty())
            target->setCloudIdentifier(QString());
        target->loadImage(image, name);
    }
    if (keepName)
        target->setDisplayName(displayName);
    if (manager)
        manager->endUndoGrouping();
    updateDragTarget(nullptr);
    return true;
}
