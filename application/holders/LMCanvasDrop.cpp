/*
 * Turns drags over the canvas into pictures in its holders. While a drag moves, the location
 * callback refuses content that could not be loaded, then hit-tests the canvas and remembers the
 * image holder found as the target. The drop works on that remembered target, not on the drop
 * point, and answers no when there is none. A single picture or identifier goes straight into the
 * target; several files are spread by dropFiles. The modifiers reach the drop through the event
 * filter, which must see the event before the destination does.
 */
#include "application/holders/LMCanvasDrop.h"

#include "application/holders/LMCanvasView.h"
#include "application/package/LMImageFileCheck.h"
#include "application/package/LMPasteboardPhoto.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/browsers/VXGridItem.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXCachedImage.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"

#include <QDropEvent>
#include <QFileInfo>

using platform::appkit::Pasteboard;

namespace {

const QString uriListType = QStringLiteral("text/uri-list");
const QString textType = QStringLiteral("text/plain");

// Gives the value of a private type only if it is a text that is not empty. Anything else counts
// as absent, so the caller goes on to the next kind of content.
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
            // A refused drag leaves the flag and the target alone, so only content that could be
            // loaded lights a badge.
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

// Null takes the badge away and forgets the target. An image holder that is not editable clears
// the target too, so a drop over it answers no instead of landing in the holder shown before.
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
    const std::optional<QString> grid = privateText(data, VXGridItem::localImagePasteboardType);
    // Several files count only when no private type came with them: a catalogue drag that also
    // carries file addresses stays a single picture.
    if (!cloud && !grid && data.fileURLs().size() > 1)
        return dropFiles(target, data.fileURLs(), keepName);
    if (!cloud) {
        if (grid) {
            image = LMPasteboardPhoto::imageAtPath(*grid);
            name = *grid;
        }
        // Reached also when the catalogue path gave no picture; the name taken from it is then
        // replaced together with the picture.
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
        // Leaves before the undo group is opened, so a failed drop adds no step.
        if (!image) {
            updateDragTarget(nullptr);
            return false;
        }
    }

    platform::foundation::UndoManager *manager = target->undoManager();
    if (manager)
        manager->beginUndoGrouping();
    if (cloud) {
        const std::shared_ptr<LMImageholderModel> model = target->model();
        // Read before the identifier changes, so that Ctrl can put the same name back within the
        // same undo group.
        const QString displayName = model->holderName();
        model->changeCloudIdentifier(*cloud, manager);
        if (keepName)
            model->changeDisplayName(displayName, manager);
    } else {
        loadInto(*target, image, name, keepName);
    }
    if (manager)
        manager->endUndoGrouping();
    updateDragTarget(nullptr);
    return true;
}

// The old name is read before takeBroughtPhoto gets the new one, and set again after it. Both
// callers open the undo group around this call, so what it registers belongs to one step.
void LMCanvasDrop::loadInto(LMBasicImageholderView &holder, const VXCachedImage::Pointer &image, const QString &name,
                            bool keepName)
{
    const std::shared_ptr<LMImageholderModel> model = holder.model();
    const QString displayName = model->holderName();
    model->takeBroughtPhoto(image, name, holder.theme());
    if (keepName)
        model->changeDisplayName(displayName, holder.undoManager());
}

std::vector<LMBasicImageholderView *> LMCanvasDrop::emptyHolders(const LMBasicImageholderView *target) const
{
    std::vector<LMBasicImageholderView *> empty;
    // The canvas's children stand back to front, as the holder list's rows.
    for (QObject *child : m_canvas->children()) {
        auto *holder = qobject_cast<LMPlaceholderView *>(child);
        // Empty means that the file name without its last suffix is NoImage: NoImage.png counts,
        // NoImage.old.png does not, as its base name is NoImage.old. The target is left out
        // because dropFiles puts it first itself.
        if (holder && holder != target && !holder->isTextHolder() && holder->isEditable()
            && QFileInfo(holder->imageName()).completeBaseName() == QStringLiteral("NoImage"))
            empty.push_back(holder);
    }
    return empty;
}

bool LMCanvasDrop::dropFiles(LMBasicImageholderView *target, const QList<QUrl> &files, bool keepName)
{
    std::vector<LMBasicImageholderView *> holders = emptyHolders(target);
    holders.insert(holders.begin(), target);
    QStringList unreadable;
    QStringList left;
    std::size_t filled = 0;
    platform::foundation::UndoManager *manager = target->undoManager();
    if (manager)
        manager->beginUndoGrouping();
    // Only a readable picture uses up a holder. With the target, one empty holder and four files
    // of which the second is unreadable, files one and three are placed, the fourth is left over,
    // and the alert says 2 of 4.
    for (const QUrl &url : files) {
        const QString path = url.toLocalFile();
        const QString fileName = QFileInfo(path).fileName();
        const std::optional<QString> problem = LMImageFileCheck::problem(path);
        const VXCachedImage::Pointer image = problem ? nullptr : LMPasteboardPhoto::imageAtPath(path);
        // Tested first, so a bad file is listed as unreadable even when the holders are full. The
        // two-argument arg replaces both marks at once, so a percent sign in a file name is not
        // taken for a mark.
        if (!image)
            unreadable << QStringLiteral("%1: %2").arg(fileName, problem.value_or(QString()));
        else if (filled == holders.size())
            left << fileName;
        else
            loadInto(*holders[filled++], image, path, keepName);
    }
    if (manager)
        manager->endUndoGrouping();
    QWidget *window = target->window();
    // The target is cleared before the alert opens, so no badge stays lit beneath it.
    updateDragTarget(nullptr);
    if (!left.isEmpty() || !unreadable.isEmpty()) {
        QStringList told;
        if (!left.isEmpty())
            told << QVXExtension::localized(QStringLiteral("No empty holder was left for %1.")).arg(left.join(QStringLiteral(", ")));
        if (!unreadable.isEmpty())
            told << QVXExtension::localized(QStringLiteral("These files cannot be read:")) + QLatin1Char('\n')
                        + unreadable.join(QLatin1Char('\n'));
        VXRunAlert(QVXExtension::localized(QStringLiteral("%1 of %2 photos were placed."))
                       .arg(filled)
                       .arg(files.size()),
                   told.join(QStringLiteral("\n\n")), window);
    }
    return filled > 0;
}
