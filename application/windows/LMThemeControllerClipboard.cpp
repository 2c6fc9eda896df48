// Copying, cutting, duplicating and pasting holders, and pasting a photo from the clipboard.
#include "application/windows/LMThemeController.h"

#include "application/holders/LMCanvasView.h"
#include "application/package/LMDescriptionValues.h"
#include "application/package/LMKeptHolder.h"
#include "application/package/LMPasteboardPhoto.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"

#include "library/foundation/VXBundleManager.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using platform::foundation::Log;
namespace Values = LMDescriptionValues;

// Works out the path once and keeps it for the life of the program, but checks the folder on each
// call. The path is returned even when the folder could not be made, so callers learn of that only
// when their own file operations fail.
QString LMThemeController::copyFolder()
{
    // Only the program's own private folder: other users cannot read or plant files there.
    static const QString folder =
        platform::foundation::PrivateTemporaryDirectory::path().value_or(QDir::tempPath()) + QStringLiteral("/CopyPaste");
    // Made again whenever something removed it (the copies flushed, a sweep of the temporary
    // folder): a copy into a missing folder could only re-encode its photos, losing their bytes.
    const QFileInfo existing(folder);
    // A plain file that stands in the folder's place is reported and left alone. Only a missing
    // entry leads to makePrivateFolder().
    if (existing.exists() && !existing.isDir())
        Log::warning(QStringLiteral("Quorvanta Pastboard folder exists, but is file: %1").arg(folder));
    else if (!existing.exists() && !platform::foundation::PrivateTemporaryDirectory::makePrivateFolder(folder))
        Log::warning(QStringLiteral("Could not create Quorvanta Pastboard folder: %1").arg(folder));
    return folder;
}

// Puts a holder on the clipboard in two parts: its resources as files in copyFolder(), and its
// description as a property list that refers to them by name. paste() brings the two together
// again. The canvas is refused in both its forms, the view and m_canvas.
void LMThemeController::copyPlaceholder(LMHolder *holder)
{
    if (!holder || holder == canvasHolder() || holder == m_canvas.get())
        return;
    // descriptionOf() fills this map with resource names and their contents while it builds the
    // description, so both come from the same state of the holder.
    QVariantMap resources;
    const QVariantMap description = descriptionOf(*holder, &resources, false);
    const QString folder = copyFolder();
    for (auto resource = resources.constBegin(); resource != resources.constEnd(); ++resource) {
        // Names come from descriptions: nothing may leave the copy folder.
        const QString name = resource.key();
        // An empty string list stands for a resource without files, so there is nothing to save
        // under its name.
        const bool noFiles = resource.value().typeId() == QMetaType::QStringList && resource.value().toStringList().isEmpty();
        // For example "../a.png" is skipped for its slash and ".a" for its leading dot, while
        // "a.png" goes on to be saved.
        if (noFiles || name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        // A holder copied earlier, perhaps from another theme, may have left different bytes under
        // the same name. They are removed so that they cannot pass for this holder's picture.
        QFile::remove(path);
        VXBundleManager::saveResource(resource.value(), path, nullptr);
        VXTempCleaner::sharedTempCleaner().addFile(path);
    }
    platform::appkit::Pasteboard &clipboard = platform::appkit::Pasteboard::general();
    // The description goes on the clipboard after the files are written, so a paste that finds it
    // can already look for them. If it is refused, the clipboard stays cleared and a warning is
    // logged.
    clipboard.clearContents();
    if (!clipboard.setPropertyList(description, placeholderPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(platform::foundation::PropertyList::description(description)));
}

void LMThemeController::copy(QObject *)
{
    // Rows below fixed are not holders of the list; the canvas, for one, has row 0.
    if (selectedRow() != notFound && selectedRow() >= fixed)
        copyPlaceholder(selectedHolder());
}

void LMThemeController::cut(QObject *)
{
    if (selectedRow() == notFound || selectedRow() < fixed)
        return;
    // The copy must come first, while the holder is still in the list and selectedHolder() can
    // return it. deleteHolder() names the undo step "Remove Element", which is then replaced by
    // "Cut".
    copyPlaceholder(selectedHolder());
    deleteHolder(selectedHolder());
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Cut")));
}

// Builds the twin straight from the selected holder's description and the theme's own bundle, so
// the clipboard and the copy folder are left as they are.
void LMThemeController::duplicatePlaceholder(QObject *)
{
    const qsizetype row = selectedRow();
    if (row == notFound || row < fixed || !roomForAnotherHolder())
        return;
    std::shared_ptr<LMHolder> twin =
        makeHolder(descriptionForCopy(selectedHolder()), m_loadBundle);
    // A model without a position counts as standing in the middle of the canvas, at (0.5, 0.5).
    const auto *placed = dynamic_cast<const LMPlaceholderModel *>(modelOf(selectedHolder()).get());
    // Undo is off while the twin is placed, so that the move does not become a step of its own.
    // The insertion below registers the step that takes the twin away again.
    twin->setUndoEnabled(false);
    twin->setPosition(placeBesideForCopy(placed ? placed->position() : QPointF(0.5, 0.5)));
    twin->setUndoEnabled(true);
    // The row after the original is one step nearer the front, so the twin lies directly over it.
    insertHolderUndoably(twin, row + 1);
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Duplicate")));
    selectPlaceholder(twin.get());
}

// Positions are fractions of the canvas with y growing upwards, hence the minus for down. On a
// canvas of 1000 by 500, (0.5, 0.5) becomes (0.51, 0.48). Without a canvas view a width of 1000 is
// assumed, with the height taken from the aspect ratio.
QPointF LMThemeController::placeBesideForCopy(QPointF place) const
{
    // Ten canvas pixels to the right and down, so the copy is seen.
    const QSizeF canvas = m_canvasView ? QSizeF(m_canvasView->size()) : QSizeF(1000, 1000 / m_aspectRatio);
    return {place.x() + 10 / canvas.width(), place.y() - 10 / canvas.height()};
}

QPointF LMThemeController::placeForPaste(QPointF copied) const
{
    // Pasted where a holder already stands (its original, or an earlier paste), the copy steps
    // aside as a duplicate does, so the person sees that something came: down and right while
    // that stays on the canvas, then up and left of the original.
    const auto onCanvas = [](QPointF place) { return place.x() >= 0 && place.x() <= 1 && place.y() >= 0 && place.y() <= 1; };
    // With a canvas of 1000 by 500 the step is (0.01, -0.02). If (0.995, 0.5) is taken, the next
    // place has x 1.005 and is off the canvas, so the search turns round and tries (0.985, 0.52).
    const QPointF step = placeBesideForCopy(copied) - copied;
    QPointF direction = step;
    QPointF place = copied;
    while (holderStandsAt(place)) {
        QPointF next = place + direction;
        // The search turns round once at most, since direction no longer equals step afterwards.
        // It starts again from the copied place, because the places on the first side have been
        // tried.
        if (!onCanvas(next) && direction == step) {
            direction = -step;
            next = copied + direction;
        }
        // With both sides used up, the last place tried is returned although a holder stands
        // there: overlapping is preferred to leaving the canvas.
        if (!onCanvas(next))
            break;
        place = next;
    }
    return place;
}

// Finds the name under which this theme already holds a picture with exactly the bytes of the
// given file. It gives nothing when the file cannot be opened or no picture matches; the first
// match in list order wins.
std::optional<QString> LMThemeController::nameOfSamePicture(const QString &file)
{
    QFile pasted(file);
    if (!pasted.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = pasted.readAll();
    const auto sameBytes = [&bytes](const QString &path) {
        QFile picture(path);
        // The sizes are compared first, so that a picture of another length is never read. A
        // missing file has size 0 and then fails to open, so it does not match even an empty one.
        return picture.size() == bytes.size() && picture.open(QIODevice::ReadOnly) && picture.readAll() == bytes;
    };
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        QVariantMap resources;
        // Called only for the resources it fills in; the description itself is dropped.
        descriptionOf(*holder, &resources, false);
        for (auto resource = resources.constBegin(); resource != resources.constEnd(); ++resource) {
            if (QVXExtension::resourceInfo(resource.key()).type != userImageType)
                continue;
            const auto image = resource.value().value<VXCachedImage::Pointer>();
            const std::optional<QString> copy = image ? image->imageURL() : std::nullopt;
            // The bytes may lie in the file behind the cached image or in the theme's bundle under
            // the resource's name, so both are tried.
            if ((copy && sameBytes(*copy)) || sameBytes(m_loadBundle + QLatin1Char('/') + resource.key()))
                return resource.key();
        }
    }
    return std::nullopt;
}

// Both coordinates must agree within what LMHolderGeometry::differs() lets pass, as fractions that
// went through a description need not be equal to the last bit. Models without a position are
// skipped.
bool LMThemeController::holderStandsAt(QPointF place) const
{
    return std::any_of(m_models.begin(), m_models.end(), [place](const std::shared_ptr<LMHolderState> &model) {
        const auto *placed = dynamic_cast<const LMPlaceholderModel *>(model.get());
        return placed && !LMHolderGeometry::differs(placed->position().x(), place.x())
               && !LMHolderGeometry::differs(placed->position().y(), place.y());
    });
}

// Makes the same test as paste(), so the menu item and the command agree on what counts as a
// holder.
bool LMThemeController::clipboardHoldsPlaceholder()
{
    const std::optional<QVariant> stored = platform::appkit::Pasteboard::general().propertyList(placeholderPasteboardType);
    return stored && stored->typeId() == QMetaType::QVariantMap;
}

bool LMThemeController::clipboardHoldsPhoto()
{
    return LMPasteboardPhoto::mayHold(platform::appkit::Pasteboard::general());
}

std::shared_ptr<LMImageholderModel> LMThemeController::selectedPictureModel() const
{
    if (selectedRow() == notFound)
        return nullptr;
    std::shared_ptr<LMImageholderModel> model = std::dynamic_pointer_cast<LMImageholderModel>(modelOf(selectedHolder()));
    // A text's model passes the first cast as well, so it is ruled out here: a photo must not be
    // put into a text.
    return model && !dynamic_cast<LMTextholderModel *>(model.get()) ? model : nullptr;
}

// Gives the photo to the selected picture if that can be edited in this theme, and otherwise to a
// newly added image holder.
void LMThemeController::pastePhoto()
{
    const std::optional<LMPasteboardPhoto> photo = LMPasteboardPhoto::read(
        platform::appkit::Pasteboard::general(), QVXExtension::localized(QStringLiteral("Pasted Image")) + QStringLiteral(".png"));
    if (!photo)
        return;
    // Adding a holder and filling it are grouped, so one undo takes back both. The group opens
    // only once a photo has been read, and no path may return before endUndoGrouping().
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    std::shared_ptr<LMImageholderModel> target = selectedPictureModel();
    if (!target || !target->isEditableIn(this)) {
        LMHolder *added = addImageForToolbar();
        target = added ? std::dynamic_pointer_cast<LMImageholderModel>(modelOf(added)) : nullptr;
    }
    if (target)
        target->takeBroughtPhoto(photo->image, photo->name, this);
    if (m_undoManager) {
        m_undoManager->endUndoGrouping();
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Paste")));
    }
}

// A holder on the clipboard takes precedence over a photo, which is tried only when no description
// map is found.
void LMThemeController::paste(QObject *)
{
    const std::optional<QVariant> stored = platform::appkit::Pasteboard::general().propertyList(placeholderPasteboardType);
    if (!stored || stored->typeId() != QMetaType::QVariantMap) {
        pastePhoto();
        return;
    }
    if (!roomForAnotherHolder())
        return;
    // Any program can fill the clipboard: the holder reads the description as it reads a
    // package's, every value's kind checked and names looked up only in the copy folder.
    QVariantMap description = stored->toMap();
    // Every theme numbers its person's images from 1, and a package keeps one file per name:
    // a pasted image whose name is taken here by another picture gets a new one, its file copied
    // under it; a picture this theme has already keeps the name it has here, so that the package
    // stores it once.
    const QString name = Values::text(description, QStringLiteral("image.name")).value_or(QString());
    // A name that is still free here needs no change, since the holder will find its file in the
    // copy folder under that name.
    if (QVXExtension::resourceInfo(name).type == userImageType && !name.contains(QLatin1Char('/'))
        && namesInUse().contains(name)) {
        const QString folder = copyFolder();
        const std::optional<QString> same = nameOfSamePicture(folder + QLatin1Char('/') + name);
        const QString kept = same ? *same : imageNameFor(QStringLiteral("Pasted.") + QFileInfo(name).suffix());
        // The names are equal when a picture is pasted back into the theme that already has it
        // under this name; its file is then in place.
        if (kept != name) {
            // QFile::copy() does not overwrite, so a file left under the new name would make it
            // fail.
            QFile::remove(folder + QLatin1Char('/') + kept);
            if (QFile::copy(folder + QLatin1Char('/') + name, folder + QLatin1Char('/') + kept))
                VXTempCleaner::sharedTempCleaner().addFile(folder + QLatin1Char('/') + kept);
            description.insert(QStringLiteral("image.name"), kept);
        }
    }
    // The place is adjusted only if both coordinates are present as numbers; otherwise the
    // description is passed on with its location untouched.
    const std::optional<double> x = Values::number(description, QStringLiteral("location.x"));
    const std::optional<double> y = Values::number(description, QStringLiteral("location.y"));
    if (x && y) {
        const QPointF place = placeForPaste(QPointF(*x, *y));
        description.insert(QStringLiteral("location.x"), place.x());
        description.insert(QStringLiteral("location.y"), place.y());
    }
    // The row just past the last one puts the pasted holder in front of all others. The copy
    // folder serves as its bundle, because its files lie there and not in the theme.
    LMHolder *pasted = insertNewHolder(description, copyFolder(), fixed + static_cast<qsizetype>(m_holders.size()));
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Paste")));
    selectPlaceholder(pasted);
}

// Gives the description alone, without collecting resources. The holder is dereferenced, so it
// must not be null.
QVariantMap LMThemeController::descriptionForCopy(LMHolder *holder) const
{
    return descriptionOf(*holder, nullptr, false);
}

// Places the copy at a given point and at the original's own row, where duplicatePlaceholder()
// uses the row after it. Naming the undo step and selecting the copy are left to the caller, who
// gets null if the holder is not listed or there is no room.
LMHolder *LMThemeController::duplicate(LMHolder *holder, QPointF point)
{
    const qsizetype row = indexForPlaceholder(holder);
    if (row == notFound || !roomForAnotherHolder())
        return nullptr;
    std::shared_ptr<LMHolder> copy = makeHolder(descriptionForCopy(holder), m_loadBundle);
    copy->setPosition(point);
    insertHolderUndoably(copy, row);
    return copy.get();
}
