/*
 * Shows one picture in a grid cell, with overlay layers, mouse handling and drags, and reads
 * picture files off the main thread. setImageFile and loadImageIfNeeded put the item in a shared
 * static queue, startQueuedReads hands the waiting items to workers, and imageFileRead takes each
 * result back on the main thread. Two pieces of state steer this: m_readTicket, whose loss voids a
 * reading, and the atomic m_pixelsWanted, which tells the worker whether to decode. The mouse
 * handlers work from the hover flags that updateButtonImages sets, and defer to VXImageView while
 * there is no delegate.
 */
#include "library/browsers/VXGridItem.h"

#include "library/browsers/VXGridItemDelegate.h"
#include "library/resources/BundleImageLookup.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "library/views/VXVignetteLayer.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/WorkerThreads.h"
#include "platform/imaging/QColorBridge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>

using platform::animation::Layer;
using platform::animation::Transaction;
using platform::appkit::Event;

namespace {

const QColor borderColour = QColor::fromRgbF(94 / 255.0, 94 / 255.0, 94 / 255.0, 1);
const QColor selectionShadowColour = QColor::fromRgbF(1, 1, 1, 1);
const QColor plainShadowColour = QColor::fromRgbF(0, 0, 0, 1);
const QColor titleBandColour = QColor::fromRgbF(0, 0, 0, 0.6);
const QColor titleTextColour = QColor::fromRgbF(0.777, 0.777, 0.777, 1);
constexpr double titleBandHeight = 25;
constexpr double dragThreshold = 5;

// The orientation the file's EXIF data asks for turns the header's size a quarter turn.
QSize orientedSize(QImageReader &reader)
{
    const QSize size = reader.size();
    // Rotate90 is a single bit that the 270-degree turn and the mirrored quarter turns also carry,
    // so this one test covers them all. A 4000 by 3000 file stored with a quarter turn comes out
    // as 3000 by 4000.
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

// The image at the largest size of its proportions inside pixelSize (the whole image when empty).
QImage decodeScaled(QImageReader &reader, const QSize &pixelSize, const QSize &uprightSize)
{
    if (pixelSize.isValid() && !pixelSize.isEmpty()) {
        // The reader scales before turning: ask for the size in the file's own orientation.
        const QSize target = uprightSize.scaled(pixelSize, Qt::KeepAspectRatio);
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        // For an upright size of 3000 by 4000 and a pixelSize of 200 by 200 the target is 150 by
        // 200; if the file is turned, the reader is asked for 200 by 150 and its automatic
        // transform brings that upright.
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    // A failed read gives a null image, which stays null through the conversion; imageFileRead
    // recognises the failure by that.
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

VXGridItem::VXGridItem(unsigned settings, QWidget *parent) : VXImageView(parent), m_settings(settings)
{
    resize(100, 100);
    if (settings & titleBand) {
        m_titleLayer = std::make_shared<VXTitleBandLayer>(titleFont(), titleTextColour, titleBandHeight);
        m_titleLayer->setContentsGravity(platform::animation::ContentsGravity::ResizeAspect);
        m_titleLayer->setBackgroundColor(titleBandColour);
        m_titleLayer->setOpacity(settings & titleAlways ? 1 : 0);
    }
    if (settings & removeButton)
        m_removeLayer = makeButton(QStringLiteral("GridItemRemove.png"), QRectF(5, 75, 20, 20));
    if (settings & pinButton)
        m_pinLayer = makeButton(QStringLiteral("GridItemPin.png"), QRectF(66, 75, 29, 20));
    setupVisuals();
    placeLayers();
}

VXGridItem::~VXGridItem() = default;

VXGridItem *VXGridItem::gridItem(const QImage &image, const QString &title, const QVariant &context,
                                 unsigned settings)
{
    auto *item = new VXGridItem(settings);
    item->setImage(image);
    item->setTitle(title);
    item->setContext(context);
    return item;
}

QFont VXGridItem::titleFont()
{
    // The interface's small titles use an installed sans of size 10.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    return font;
}

// The button starts transparent and setHovered fades it in. The frame given here fits the
// constructor's 100 by 100 size; placeLayers computes it anew for other sizes.
std::shared_ptr<Layer> VXGridItem::makeButton(const QString &imageName, const QRectF &frame)
{
    auto button = std::make_shared<Layer>();
    button->setContentsGravity(platform::animation::ContentsGravity::Center);
    button->setFrame(flipped(frame));
    button->setOpacity(0);
    setLayerImage(*button, imageName);
    return button;
}

void VXGridItem::setLayerImage(Layer &layer, const QString &name)
{
    layer.setContents(QVXExtension::applicationImageNamed(name));
}

void VXGridItem::setImage(const QImage &image)
{
    VXImageView::setImage(image);
    // A null image leaves the last known proportions and the visuals as they were.
    if (image.isNull())
        return;
    m_aspectRatio = double(image.width()) / image.height();
    setupVisuals();
}

// Points the item at a new file. When the path is not a file it returns before touching anything,
// so the earlier picture and any reading under way stay valid.
bool VXGridItem::setImageFile(const QString &path, const QSize &pixelSize)
{
    if (!QFileInfo(path).isFile())
        return false;
    m_imageFile = path;
    m_decodePixelSize = pixelSize;
    // An empty size marks the header as unread: setupInRect then fills the cell, and imageFileRead
    // knows that it has to record the proportions and announce them.
    m_fileImageSize = QSize();
    // The picture of an earlier file must not stand for this one, nor its late pixels arrive.
    if (!image().isNull())
        VXImageView::setImage(QImage());
    wantPixels(true);
    queueRead();
    if (!m_cell.isEmpty())
        setupInRect(m_cell, false);
    return true;
}

void VXGridItem::stopReadingImageFile()
{
    // Workers hold the ticket weakly, so dropping the one strong reference voids their result. An
    // entry still in the queue is left there; startQueuedReads passes over an item without a
    // ticket.
    m_readTicket.reset();
    wantPixels(false);
}

void VXGridItem::releaseImage()
{
    // An item given a bitmap has no file to decode again, so its picture is kept. The ticket is
    // left alone here, so a header still being read arrives as usual.
    if (m_imageFile.isEmpty())
        return;
    wantPixels(false);
    VXImageView::setImage(QImage());
}

void VXGridItem::loadImageIfNeeded()
{
    // Nothing to do for a bitmap item, when the pixels are here, or when they have already been
    // asked for. The last test keeps repeated calls during scrolling from queueing the same file
    // again.
    if (m_imageFile.isEmpty() || !image().isNull() || pixelsWanted())
        return;
    wantPixels(true);
    // A reading already on its way brings the pixels when it sees them wanted.
    if (!m_readTicket)
        queueRead();
}

void VXGridItem::wantPixels(bool wanted)
{
    m_pixelsWanted->store(wanted);
}

bool VXGridItem::pixelsWanted() const
{
    return m_pixelsWanted->load();
}

void VXGridItem::queueRead()
{
    // A newer request replaces the ticket, so that the late result of an older one is dropped.
    m_readTicket = std::make_shared<int>(0);
    // One queue entry per item is enough, because path and size are taken from the item when the
    // queue is run, not when the request is made.
    if (m_readQueued)
        return;
    m_readQueued = true;
    QList<QPointer<VXGridItem>> &queue = readQueue();
    queue.append(this);
    // The first entry schedules the run and later ones ride along with it. Since startQueuedReads
    // empties the shared list, the next request after it finds a size of 1 again and schedules a
    // new run.
    if (queue.size() == 1)
        platform::foundation::MainQueue::async(&VXGridItem::startQueuedReads);
}

QList<QPointer<VXGridItem>> &VXGridItem::readQueue()
{
    static QList<QPointer<VXGridItem>> queue;
    return queue;
}

void VXGridItem::startQueuedReads()
{
    // Started once the caller has added all its items and the grid has said which are in sight:
    // the workers neither compete with the adding nor decode pixels no one will be shown. The
    // items whose pixels are wanted go first.
    QList<QPointer<VXGridItem>> queue;
    queue.swap(readQueue());
    // The partition is stable, so items keep their order of request within both groups. Items
    // destroyed while waiting have null pointers and land in the second group, to be skipped
    // below.
    std::stable_partition(queue.begin(), queue.end(),
                          [](const QPointer<VXGridItem> &item) { return item && item->pixelsWanted(); });
    for (const QPointer<VXGridItem> &item : std::as_const(queue)) {
        if (!item)
            continue;
        // Cleared before the reading starts, so that a request made from now on gets a queue entry
        // of its own.
        item->m_readQueued = false;
        if (item->m_readTicket)
            item->readImageFile();
    }
}

// Copies what the worker needs before leaving the main thread, because the worker must not touch
// the item's members. The wanted flag is the exception: it is shared through its own pointer, so
// it outlives the item and shows changes made after the reading was queued.
void VXGridItem::readImageFile()
{
    std::weak_ptr<int> weakTicket = m_readTicket;
    std::shared_ptr<std::atomic<bool>> wanted = m_pixelsWanted;
    QPointer<VXGridItem> self(this);
    const QString path = m_imageFile;
    const QSize pixelSize = m_decodePixelSize;
    platform::foundation::WorkerThreads::start([self, weakTicket, wanted, path, pixelSize] {
        // A request replaced or stopped while waiting for a thread costs no file access.
        if (weakTicket.expired())
            return;
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = orientedSize(reader);
        // The pixels are decoded when they are wanted as the file is read, not when asked for.
        const bool decodes = size.isValid() && !size.isEmpty() && wanted->load();
        const QImage decoded = decodes ? decodeScaled(reader, pixelSize, size) : QImage();
        // The item is checked on the main thread: here it may be going away at this very moment.
        platform::foundation::MainQueue::async([self, weakTicket, size, decodes, decoded] {
            // The ticket is tested again because the item may have been stopped or given another
            // file while this result was on its way.
            if (self && !weakTicket.expired())
                self->imageFileRead(size, decodes, decoded);
        });
    });
}

// Takes a worker's result on the main thread. The size is the upright one, and decoded says
// whether pixels were attempted, which tells a failed decode (true with null pixels) from one that
// was skipped (false).
void VXGridItem::imageFileRead(const QSize &size, bool decoded, const QImage &pixels)
{
    // Dropped before any signal goes out, so that a slot calling loadImageIfNeeded sees no reading
    // under way and can queue a new one.
    m_readTicket.reset();
    if (!size.isValid() || size.isEmpty()) {
        // Not an image: nothing to show and nothing to ask for again.
        m_imageFile.clear();
        wantPixels(false);
        emit imageFileHeaderRead();
        return;
    }
    // Later readings of the same file, made to bring back released pixels, skip this block: the
    // proportions are known and the header signal is not sent again.
    if (m_fileImageSize.isEmpty()) {
        m_fileImageSize = size;
        m_aspectRatio = double(size.width()) / size.height();
        // If the item is moving at this moment, the new frame is animated too, instead of cutting
        // the movement short with a jump.
        if (!m_cell.isEmpty())
            setupInRect(m_cell, platform::controls::Animator::isAnimating(this));
        emit imageFileHeaderRead();
    }
    // Asked anew rather than taken from decoded: releaseImage may have been called during the
    // decode or by a slot of the signal above, and late pixels would then bring back the memory it
    // gave up.
    if (!pixelsWanted())
        return;
    // When an attempted decode yields nothing, neither branch runs and the flag stays set, which
    // makes loadImageIfNeeded return early.
    if (!pixels.isNull()) {
        wantPixels(false);
        setImage(pixels);
        emit imageDecoded();
    } else if (!decoded) {
        // Wanted only since the file was read: read it again, pixels and all.
        queueRead();
    }
    // A decode that failed is not tried again.
}

// Compares the cell's proportions with the picture's to find the side that limits it. In a 200 by
// 100 cell a ratio of 1 is limited by height: width 100, moved in by 50. A ratio of 4 is limited
// by width: height 50, moved by 25.
QRectF VXGridItem::fittedRect(const QRectF &cell, double ratio)
{
    if (cell.width() / cell.height() > ratio) {
        const double width = cell.height() * ratio;
        return QRectF(cell.x() + (cell.width() - width) / 2, cell.y(), width, cell.height());
    }
    const double height = cell.width() / ratio;
    return QRectF(cell.x(), cell.y() + (cell.height() - height) / 2, cell.width(), height);
}

void VXGridItem::setupInRect(const QRectF &cell, bool animated)
{
    // Stored even when there is nothing to place yet, so that a later setImageFile or header can
    // use the cell without the grid laying out again.
    m_cell = cell;
    if (image().isNull() && ciImage().isNull() && m_imageFile.isEmpty())
        return;
    // A file whose header is still being read fills its cell until its proportions are known.
    const bool proportionsKnown = m_imageFile.isEmpty() || !m_fileImageSize.isEmpty();
    const QRectF frame = proportionsKnown ? fittedRect(cell, m_aspectRatio) : cell;
    if (!animated) {
        setFrame(frame);
        return;
    }
    setupVisuals();
    platform::controls::Animator(this).setFrame(frame);
}

void VXGridItem::resizeEvent(QResizeEvent *event)
{
    VXImageView::resizeEvent(event);
    placeLayers();
}

void VXGridItem::placeLayers()
{
    // The rectangles are given before flipping. At 100 by 100 they match the constructor's: the
    // buttons at 100 - 25 = 75, the pin at 100 - 34 = 66, which leaves 5 beside its width of 29.
    // Animation is off so that the overlays keep up with the item while it is resized.
    const double width = bounds().width();
    const double height = bounds().height();
    QVXExtension::withoutAnimation([&] {
        if (m_removeLayer)
            m_removeLayer->setFrame(flipped(QRectF(5, height - 25, 20, 20)));
        if (m_pinLayer)
            m_pinLayer->setFrame(flipped(QRectF(width - 34, height - 25, 29, 20)));
        if (m_titleLayer)
            m_titleLayer->setFrame(flipped(QRectF(0, 0, width, titleBandHeight)));
        if (m_selectionLayer)
            m_selectionLayer->setFrame(bounds());
        if (m_badge)
            m_badge->move(int(width - m_badge->width()), 0);
    });
}

void VXGridItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    // Kept even without a title band, so title() answers for items of any settings.
    m_title = title;
    if (!m_titleLayer || !m_titleLayer->setText(title))
        return;
    QVXExtension::withoutAnimation([&] {
        m_titleLayer->setBounds(QRectF(0, 0, bounds().width(), titleBandHeight));
        m_titleLayer->setPosition(flipped(QPointF(bounds().width() / 2, titleBandHeight / 2)));
    });
    // An item in sight has its title's picture at once; the others when they are first drawn.
    if (isVisible())
        m_titleLayer->displayIfNeeded();
}

void VXGridItem::setBadge(QWidget *badge)
{
    if (badge == m_badge)
        return;
    // The old badge is detached, not deleted, so it passes back to whoever holds it. The new one
    // becomes a child and is deleted with the item unless it is replaced first.
    if (m_badge)
        m_badge->setParent(nullptr);
    m_badge = badge;
    if (!badge)
        return;
    badge->setParent(this);
    badge->move(int(bounds().width() - badge->width()), 0);
    // Changing a widget's parent hides it, so it has to be shown again.
    badge->show();
    layer().setMasksToBounds(false);
}

void VXGridItem::setSortTag(const QVariant &tag)
{
    m_sortTag = tag;
    // Comparing the tag with itself reveals whether its type has an ordering at all. An unordered
    // tag is logged but still kept.
    if (QVariant::compare(tag, tag) == QPartialOrdering::Unordered)
        platform::foundation::Log::line(missingCompareWarning.arg(tag.typeName() ? QString::fromLatin1(tag.typeName()) : QString()),
                                       platform::foundation::Log::Level::Warning);
}

void VXGridItem::setStyle(Style style)
{
    m_style = style;
    setupVisuals();
}

// Applies the style's border and shadow and restores the order of the overlays. It is run again
// after a change of picture or style, before an animated placement, and when the item is shown or
// gets a new parent.
void VXGridItem::setupVisuals()
{
    QVXExtension::withoutAnimation([&] {
        if (m_style == Style::BorderedUnlessTransparent) {
            const bool alpha = image().hasAlphaChannel();
            layer().setBorderWidth(alpha ? 0 : 1);
            layer().setBorderColor(borderColour);
            if (m_titleLayer)
                m_titleLayer->setHidden(alpha);
        } else if (m_style == Style::Bare) {
            layer().setBorderWidth(0);
            layer().setShadowColor(QColor());
            layer().setShadowOpacity(0);
        } else {
            layer().setBorderWidth(1);
            layer().setBorderColor(borderColour);
        }
        // Taking each overlay out and adding it again puts it above the other sublayers, in the
        // order title, remove, pin. The selection vignette goes in at index 0 and so stays beneath
        // them.
        for (const std::shared_ptr<Layer> &top : {std::shared_ptr<Layer>(m_titleLayer), m_removeLayer, m_pinLayer}) {
            if (!top)
                continue;
            top->removeFromSuperlayer();
            layer().addSublayer(top);
        }
    });
}

void VXGridItem::setSelected(bool selected)
{
    // An unchanged value returns here, so the delegate hears about real changes alone. It is told
    // of deselection through the same call and has to read selected() to tell the two apart.
    if (selected == m_selected)
        return;
    m_selected = selected;
    QVXExtension::withoutAnimation([&] {
        if (selected) {
            m_selectionLayer = std::make_shared<VXVignetteLayer>(platform::foundation::Color::calibratedRGB(0, 0, 0, 1), 0.95, 3.0);
            m_selectionLayer->setFrame(bounds());
            layer().insertSublayer(m_selectionLayer, 0);
            layer().setShadowColor(selectionShadowColour);
            layer().setBorderWidth(3);
        } else {
            if (m_selectionLayer)
                m_selectionLayer->removeFromSuperlayer();
            m_selectionLayer.reset();
            layer().setShadowColor(m_style == Style::Bare ? QColor() : plainShadowColour);
            layer().setBorderWidth(m_style == Style::Bare ? 0 : 1);
        }
    });
    if (VXGridItemDelegate *delegate = gridDelegate())
        delegate->gridItemWasSelected(this);
}

void VXGridItem::setDelegate(QObject *delegate)
{
    if (delegate == m_delegate)
        return;
    m_delegate = delegate;
    // The old area goes first, so that replacing one delegate with another does not leave two
    // areas of the same name.
    removeTrackingArea(QStringLiteral("full"));
    if (!delegate)
        return;
    using platform::appkit::TrackingArea;
    addTrackingArea({bounds(), TrackingArea::MouseEnteredAndExited | TrackingArea::MouseMoved | TrackingArea::ActiveAlways
                                   | TrackingArea::InVisibleRect,
                     QStringLiteral("full"), false});
    // A pointer already inside (or outside) is reported when that differs from what we know.
    const bool inside = underMouse();
    // With the pointer already resting on the item no enter event would follow, and the buttons
    // would stay invisible until it left and came back.
    if (inside != m_hovered)
        setHovered(inside);
}

// Null both when no delegate is set and when the object does not implement the interface. The
// mouse handlers test m_delegate itself, so in the second case the item still reacts, but nobody
// is notified.
VXGridItemDelegate *VXGridItem::gridDelegate() const { return dynamic_cast<VXGridItemDelegate *>(m_delegate.data()); }

void VXGridItem::setHovered(bool hovered)
{
    m_hovered = hovered;
    // One transaction holds the opacity changes, so the buttons and the title fade together.
    Transaction::begin();
    if (m_pinLayer)
        m_pinLayer->setOpacity(hovered ? 1 : 0);
    if (m_removeLayer)
        m_removeLayer->setOpacity(hovered ? 1 : 0);
    if (m_titleLayer)
        m_titleLayer->setOpacity(hovered || (m_settings & titleAlways) ? 1 : 0);
    Transaction::commit();
    if (VXGridItemDelegate *delegate = gridDelegate())
        delegate->gridItemChangedHoverState(this, hovered);
}

void VXGridItem::mouseEntered(const Event &event)
{
    if (!m_delegate)
        return VXImageView::mouseEntered(event);
    setHovered(true);
}

void VXGridItem::mouseExited(const Event &event)
{
    if (!m_delegate)
        return VXImageView::mouseExited(event);
    setHovered(false);
}

void VXGridItem::mouseMoved(const Event &event)
{
    if (!m_delegate)
        return VXImageView::mouseMoved(event);
    updateButtonImages(event.locationInView);
}

// Besides choosing pictures, this records which button the pointer is over; mouseDragged and
// mouseUp decide by those flags. m_mouseDown must be up to date before the call, since it selects
// the pressed picture.
void VXGridItem::updateButtonImages(const QPointF &location)
{
    QVXExtension::withoutAnimation([&] {
        if (m_removeLayer) {
            m_hoverRemove = m_removeLayer->frame().contains(location);
            setLayerImage(*m_removeLayer, !m_hoverRemove ? QStringLiteral("GridItemRemove.png")
                                          : m_mouseDown  ? QStringLiteral("GridItemRemoveDown.png")
                                                         : QStringLiteral("GridItemRemoveHover.png"));
        }
        if (m_pinLayer) {
            m_hoverPin = m_pinLayer->frame().contains(location);
            const QString base = m_pinned ? QStringLiteral("GridItemPinSet") : QStringLiteral("GridItemPin");
            // A pinned button held down under the pointer gives GridItemPinSetDown.png; an
            // unpinned one away from the pointer gives GridItemPin.png.
            const QString state = !m_hoverPin ? QString() : m_mouseDown ? QStringLiteral("Down") : QStringLiteral("Hover");
            setLayerImage(*m_pinLayer, base + state + QStringLiteral(".png"));
        }
    });
}

void VXGridItem::mouseDown(const Event &event)
{
    if (!m_delegate)
        return VXImageView::mouseDown(event);
    m_mouseDown = true;
    m_mouseDownPoint = event.locationInView;
    updateButtonImages(event.locationInView);
}

void VXGridItem::mouseDragged(const Event &event)
{
    if (!m_delegate)
        return VXImageView::mouseDragged(event);
    const QPointF moved = event.locationInView - m_mouseDownPoint;
    // A press on a button does not start a drag. Elsewhere the pointer must move more than 5 from
    // where it was pressed: (3, 4) is exactly 5 and does not count, (4, 4) is about 5.7 and does.
    // The flags date from the previous event, so a pointer that slides off a button needs one more
    // move.
    if (m_hoverPin || m_hoverRemove || std::hypot(moved.x(), moved.y()) <= dragThreshold) {
        updateButtonImages(event.locationInView);
        return;
    }
    QMimeData *data = dragData();
    if (!data)
        return;
    m_mouseDown = false;
    platform::appkit::DragAndDrop::beginDrag(this, data, dragImage(), Qt::CopyAction);
}

// The buttons come before the click settings. With both selectable and executable set, a first
// click toggles the selection and the second click of a double click executes; with executable
// alone, a single click already executes. The item is still written to after the delegate returns,
// so a delegate that removes it must not delete it during the call.
void VXGridItem::mouseUp(const Event &event)
{
    VXGridItemDelegate *delegate = gridDelegate();
    if (!m_delegate)
        return VXImageView::mouseUp(event);
    if (m_hoverRemove) {
        if (delegate)
            delegate->gridItemShouldRemove(this);
    } else if (m_hoverPin) {
        m_pinned = !m_pinned;
        if (delegate)
            delegate->gridItemChangedPinState(this, m_pinned);
        // Cleared before the pictures are chosen, so the button shows its hover state with the new
        // pin rather than the pressed one.
        m_mouseDown = false;
        updateButtonImages(event.locationInView);
    } else if (event.clickCount == 1 && (m_settings & selectable)) {
        setSelected(!m_selected);
    } else if (event.clickCount >= 1 && (m_settings & executable)) {
        if (delegate)
            delegate->gridItemWasExecuted(this);
    }
    m_mouseDown = false;
}

bool VXGridItem::event(QEvent *event)
{
    // The base class handles the event first, so the visuals are set up on the state it leaves
    // behind.
    const bool handled = VXImageView::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        setupVisuals();
    // Out of sight, the title's picture is made again when the item is next drawn.
    if (event->type() == QEvent::Hide && m_titleLayer)
        m_titleLayer->releaseDrawnContents();
    return handled;
}

// The caller owns the returned object. The type test is exact: a context that could merely be
// converted to a string is refused.
QMimeData *VXGridItem::dragData() const
{
    if (m_context.typeId() != QMetaType::QString) {
        platform::foundation::Log::line(contextTypeWarning, platform::foundation::Log::Level::Warning);
        return nullptr;
    }
    const QString path = m_context.toString();
    auto *data = new QMimeData;
    platform::appkit::Pasteboard pasteboard(data);
    pasteboard.setFileURLs({QUrl::fromLocalFile(path)});
    const QString bundlePath = platform::foundation::Bundle::main().path();
    // The test for an empty bundle path matters because every string contains the empty one, which
    // would mark any file as local.
    if (!bundlePath.isEmpty() && path.contains(bundlePath))
        pasteboard.setPropertyList(path, localImagePasteboardType);
    return data;
}

QImage VXGridItem::dragImage() const
{
    const double width = bounds().width();
    const double height = bounds().height();
    // Covers the bounds where fittedRect would fit inside them. For bounds of 100 by 50 and a
    // ratio of 1 the picture is drawn 100 by 100, starting at y = -25, and the image's edges crop
    // 25 from top and bottom. With the pixels released, the result is fully transparent.
    const QSizeF covered(std::max(width, m_aspectRatio * height), std::max(height, width / m_aspectRatio));
    QImage shown(size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((width - covered.width()) / 2, (height - covered.height()) / 2), covered), image());
    return shown;
}
