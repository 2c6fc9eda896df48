#include "application/LMCanvasDrop.h"

#include "application/LMCanvasView.h"
#include "application/LMImageLocator.h"
#include "application/LMPlaceholderView.h"
#include "application/LMThemeController.h"

#include "library/foundation/NSString+Localization.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXGridItem.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>

using platform::appkit::Pasteboard;

namespace {
// Dropped pictures keep no memory copy between uses.
constexpr int dropStrategy = 3;

const QString uriListType = QStringLiteral("text/uri-list");
const QString textType = QStringLiteral("text/plain");
const QStringList imageDataTypes = {QStringLiteral("application/x-qt-image"), QStringLiteral("image/png"),
                                    QStringLiteral("image/tiff"), QStringLiteral("image/jpeg")};

std::optional<QString> privateText(const Pasteboard &data, const QString &type)
{
    const std::optional<QVariant> value = data.propertyList(type);
    if (!value || value->typeId() != QMetaType::QString || value->toString().isEmpty())
        return std::nullopt;
    return value->toString();
}

// A regular file of the person's, as a cached picture.
VXCachedImage::Pointer imageAtPath(const QString &path)
{
    const std::optional<QString> file = LMImageLocator::chosenFile(path);
    return file ? VXCachedImage::cachedImageURL(*file, dropStrategy) : nullptr;
}

QImage imageData(const Pasteboard &data)
{
    QImage image = data.image();
    for (qsizetype i = 1; image.isNull() && i < imageDataTypes.size(); ++i)
        image = QImage::fromData(data.data(imageDataTypes[i]));
    return image;
}

// The plain text as a path to a readable picture, without reading it.
bool textNamesImageFile(const Pasteboard &data)
{
    const std::optional<QString> text = data.string();
    const std::optional<QString> file = text ? LMImageLocator::chosenFile(text->trimmed()) : std::nullopt;
    return file && (QImageReader(*file).canRead() || QFileInfo(*file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0);
}
} // namespace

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
        + imageDataTypes;
}

bool LMCanvasDrop::acceptsDrag(const Pasteboard &data)
{
    return data.hasType(cloudIdentifierType) || data.hasType(VXGridItem::localImagePasteboardType)
        || !data.fileURLs().isEmpty() || !imageData(data).isNull() || textNamesImageFile(data);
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
    const bool keepName = modifiers & Qt::ControlModifier;

    VXCachedImage::Pointer image;
    QString name;
    const std::optional<QString> cloud = privateText(data, cloudIdentifierType);
    if (!cloud) {
        if (const std::optional<QString> grid = privateText(data, VXGridItem::localImagePasteboardType)) {
            image = imageAtPath(*grid);
            name = *grid;
        }
        const QList<QUrl> files = data.fileURLs();
        for (const QUrl &url : {files.value(0), files.value(files.size() - 1)}) {
            if (image || url.isEmpty())
                continue;
            name = url.toLocalFile();
            image = imageAtPath(name);
        }
        if (!image) {
            if (const std::optional<QString> text = data.string(); text && textNamesImageFile(data)) {
                name = text->trimmed();
                image = imageAtPath(name);
            }
        }
        if (!image) {
            const QImage bitmap = imageData(data);
            if (!bitmap.isNull()) {
                image = VXCachedImage::cachedNSImage(bitmap, dropStrategy);
                // Without a name the picture would pass for the empty resource and not be saved.
                if (name.isEmpty())
                    name = QVXExtension::localized(QStringLiteral("Dropped Image")) + QStringLiteral(".png");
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
