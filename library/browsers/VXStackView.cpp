/*
 * Draws grid items as a tilted pile of layers and makes the pile act as one button. m_stackedItems
 * holds the items with the top one first; addGridItem and removeItemWithContext change it and then
 * call updateLayers, which rebuilds the pile layers from the bottom up and renews the tracking
 * area. The last sublayer of the perspective layer is therefore the top item, and trackingTop
 * reads the pile's height from it for both the tracking area and the click test.
 */
#include "library/browsers/VXStackView.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXStackViewDelegate.h"
#include "library/interface/VXCursorStack.h"
#include "library/resources/BundleImageLookup.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QEvent>

#include <algorithm>
#include <random>

using platform::animation::Layer;
using platform::animation::Transform3D;

namespace {

constexpr double layer3DHeight = 800;
constexpr double shadowHeight = 18;
// The items lean back by five sevenths of a half turn about their horizontal axis.
constexpr double tilt = 2.243994752564138;

const QColor itemBorderColour = QColor::fromRgbF(1, 1, 1, 1);
const QColor itemShadowColour = QColor::fromRgbF(0, 0, 0, 1);

}  // namespace

VXStackView::VXStackView(QWidget *parent, bool shadowVisible) : View(parent), m_shadowVisible(shadowVisible)
{
    m_layer3D = std::make_shared<VX3DLayer>();
    m_layer3D->setDepthFactor(1.4);
    m_layer3D->setMasksToBounds(false);
    m_shadowLayer = std::make_shared<Layer>();
    m_shadowLayer->setContents(QVXExtension::applicationImageNamed(QStringLiteral("StackShadow")));
    m_shadowLayer->setContentsGravity(platform::animation::ContentsGravity::Resize);
    // The strip starts out transparent even when shadowVisible is true, since there are no items
    // yet; addGridItem turns it on.
    m_shadowLayer->setOpacity(0);
    layer().addSublayer(m_layer3D);
    layer().addSublayer(m_shadowLayer);
    // Stacks made within the same second share their jitter. A seed set later takes effect at the
    // next updateLayers.
    m_seed = quint32(QDateTime::currentSecsSinceEpoch());
    setAspectRatio(16.0 / 9.0);
}

VXStackView::~VXStackView() { popCursor(); }

void VXStackView::setAspectRatio(double ratio)
{
    m_aspectRatio = ratio;
    m_baseRect = baseRectForWidth(bounds().width(), ratio);
}

// Leaves 10 points free on either side and takes the height from the full width: 340 wide at 16:9
// gives a rectangle at x 10, 320 wide and 191.25 high.
QRectF VXStackView::baseRectForWidth(double width, double ratio)
{
    return QRectF(10, 0, width - 20, width / ratio);
}

void VXStackView::setFrame(const QRectF &frame)
{
    View::setFrame(frame);
    // Qt holds back the resize event of a hidden widget until it is shown, so the base rectangle
    // is renewed here at once.
    setAspectRatio(m_aspectRatio);
}

void VXStackView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    setAspectRatio(m_aspectRatio);
    const double width = bounds().width();
    const double height = bounds().height();
    // The perspective layer and the strip stand on the stack's bottom edge and grow in width.
    QVXExtension::withoutAnimation([&] {
        // The layer is usually taller than the view and reaches above it: in a stack 200 high it
        // starts at y -600. It does not clip, so cards may reach past its edges.
        m_layer3D->setFrame(QRectF(0, height - layer3DHeight, width, layer3DHeight));
        m_shadowLayer->setFrame(QRectF(1, height - shadowHeight, width - 20, shadowHeight));
    });
    updateTrackingAreas();
}

void VXStackView::ensureLayerTree()
{
    if (m_layer3D->superlayer() == &layer())
        return;
    platform::foundation::Log::line(wrongSuperlayerWarning, platform::foundation::Log::Level::Warning);
    m_layer3D->removeFromSuperlayer();
    m_shadowLayer->removeFromSuperlayer();
    // Added in the constructor's order, which keeps the shadow strip in front of the perspective
    // layer.
    layer().addSublayer(m_layer3D);
    layer().addSublayer(m_shadowLayer);
}

void VXStackView::addGridItem(VXGridItem *item, bool append)
{
    if (!item)
        return;
    ensureLayerTree();
    // The width may have changed while the stack was hidden, before any resize reached it.
    setAspectRatio(m_aspectRatio);
    // Contexts are compared by value, so two invalid ones count as equal and the newer item
    // replaces the older.
    removeItemWithContext(item->context());
    if (append)
        m_stackedItems.append(item);
    else
        m_stackedItems.prepend(item);
    // The item stays our subview but is never shown on its own: its layer is drawn in the pile.
    item->setParent(this);
    item->hide();
    item->setDelegate(nullptr);
    // The size is rounded to whole points, 320 by 191.25 becoming 320 by 191. It has to be set
    // before updateLayers, which reads it back to place the card.
    item->resize(m_baseRect.size().toSize());
    updateLayers();
    if (m_shadowVisible)
        m_shadowLayer->setOpacity(1);
}

Layer *VXStackView::pileLayer(const VXGridItem *item) const { return m_pileLayers.value(item).get(); }

// Ends the item's life: the pile owns what was added, so callers must not keep the pointer. The
// list entry is left to the caller, and deletion waits for the event loop in case the item is
// still handling an event.
void VXStackView::removeItem(VXGridItem *item)
{
    if (!item)
        return;
    if (const auto pile = m_pileLayers.take(item))
        pile->removeFromSuperlayer();
    item->layer().removeFromSuperlayer();
    item->setParent(nullptr);
    item->deleteLater();
}

void VXStackView::removeItemWithContext(const QVariant &context)
{
    for (qsizetype i = 0; i < m_stackedItems.size(); ++i) {
        VXGridItem *item = m_stackedItems[i];
        if (item && item->context() == context) {
            m_stackedItems.removeAt(i);
            removeItem(item);
            updateLayers();
            return;
        }
    }
}

void VXStackView::removeAllItems()
{
    // An item destroyed elsewhere has left a null entry, which removeItem ignores.
    for (VXGridItem *item : std::as_const(m_stackedItems))
        removeItem(item);
    m_stackedItems.clear();
    m_shadowLayer->setOpacity(0);
    updateTrackingAreas();
}

void VXStackView::instantReplaceGridItems(const QList<VXGridItem *> &items)
{
    QVXExtension::withoutAnimation([&] {
        removeAllItems();
        // Appending one by one keeps the list's order, so the first item ends up on top. The pile
        // is rebuilt for each of them.
        for (VXGridItem *item : items)
            addGridItem(item, true);
    });
}

// Leaves out entries whose item was destroyed elsewhere, so callers count and index this list and
// not m_stackedItems.
QList<VXGridItem *> VXStackView::gridItems() const
{
    QList<VXGridItem *> items;
    for (VXGridItem *item : m_stackedItems)
        if (item)
            items.append(item);
    return items;
}

void VXStackView::updateLayers()
{
    // Seeded afresh on each rebuild, with one number drawn per item from the bottom up. A place
    // counted from the bottom thus keeps its jitter when an item is put on top.
    std::mt19937 generator(m_seed);
    const QList<VXGridItem *> items = gridItems();
    const int count = int(items.size());
    // With 25 items, skip is 5: places 0 to 5 all rise 18 points, and each one above adds 3, up to
    // 75 for the top item.
    const int skip = std::max(count - fannedItems, 0);
    for (const auto &pileLayer : std::as_const(m_pileLayers))
        pileLayer->removeFromSuperlayer();
    m_pileLayers.clear();
    for (int i = 0; i < count; ++i) {
        // Walks from the bottom item to the top one, because later sublayers are drawn over
        // earlier ones.
        VXGridItem *item = items[count - 1 - i];
        const quint32 random = generator();
        // The remainder becomes a fraction from 0 to below 1, then a shift between -3 and 3
        // points: 2500000 gives 0.25 and so -1.5.
        const double dx = double(float(random % 10000000) / 10000000.0f) * 6 - 3;
        const double dy = std::max(i - skip, 0) * 3 + 18;
        // Each item keeps the base frame it got when added, standing on the perspective layer's
        // bottom edge (top down here).
        const QSizeF size = item->size();
        const QRectF base(m_baseRect.x(), layer3DHeight - size.height(), size.width(), size.height());
        auto pileLayer = std::make_shared<Layer>();
        // A card turns about its bottom edge, as a view's own layer does about its origin in a
        // y-up space; turned about its middle it would stand up out of the pile, seen edge-on.
        pileLayer->setAnchorPoint(QPointF(0, 1));
        // Set while the transform is still the identity, so base describes the card before it is
        // tilted.
        pileLayer->setFrame(base);
        // Up is negative here: the rise and the tilt are those of a y-up space seen top down.
        pileLayer->setTransform(Transform3D::identity().translated(dx, -dy, 0).rotated(tilt, 1, 0, 0));
        pileLayer->setBorderColor(itemBorderColour);
        pileLayer->setBorderWidth(1);
        pileLayer->setShadowColor(itemShadowColour);
        pileLayer->setShadowRadius(1);
        pileLayer->setShadowOffset(QSizeF(0, 4));
        // The cards below the fan lie at one height, where their shadows would add up to a dark
        // edge, so they cast none.
        pileLayer->setShadowOpacity(i < skip ? 0 : 0.5);
        Layer &itemLayer = item->layer();
        // The item's layer still hangs in the pile layer of the last rebuild, or in its old place
        // for a new item, and has to leave it before it joins the new one.
        itemLayer.removeFromSuperlayer();
        itemLayer.setFrame(QRectF(QPointF(), base.size()));
        pileLayer->addSublayer(item->layerPointer());
        m_layer3D->addSublayer(pileLayer);
        m_pileLayers.insert(item, pileLayer);
    }
    updateTrackingAreas();
    setNeedsDisplay();
}

double VXStackView::neededHeight() const
{
    const QList<VXGridItem *> items = gridItems();
    if (items.isEmpty())
        return 0;
    // The corner (0, 0) is on the card's upper edge, away from the edge it turns about. Each
    // listed item needs its pile layer here, which updateLayers provides.
    const QPointF top = pileLayer(items.first())->convertPointTo(QPointF(0, 0), &layer());
    return bounds().height() - top.y();
}

double VXStackView::trackingTop() const
{
    const auto &sublayers = m_layer3D->sublayers();
    // Without items this is the strip's upper edge, 18 points when the strip stands on the bottom
    // edge.
    if (sublayers.empty())
        return m_shadowLayer->frame().height() + (bounds().height() - m_shadowLayer->frame().bottom());
    const QPointF top = sublayers.back()->convertPointTo(QPointF(0, 0), &layer());
    return bounds().height() - top.y();
}

void VXStackView::setShadowVisible(bool visible)
{
    m_shadowVisible = visible;
    platform::animation::Transaction::begin();
    // Turning the shadow on for an empty stack only records the wish; the next added item makes
    // the strip visible.
    m_shadowLayer->setOpacity(visible && !gridItems().isEmpty() ? 1 : 0);
    platform::animation::Transaction::commit();
}

void VXStackView::updateTrackingAreas()
{
    removeTrackingArea(QStringLiteral("pile"));
    if (!parentWidget() || gridItems().isEmpty()) {
        m_trackingRect = QRectF();
        return;
    }
    // A pile may reach above the view. In a stack 100 high, a top of 130 is cut to 100, while a
    // top of 60 gives a rectangle from y 40 down.
    const double top = std::clamp(trackingTop(), 0.0, bounds().height());
    m_trackingRect = QRectF(0, bounds().height() - top, bounds().width(), top);
    using platform::appkit::TrackingArea;
    addTrackingArea({m_trackingRect, TrackingArea::MouseEnteredAndExited | TrackingArea::ActiveInKeyWindow,
                     QStringLiteral("pile"), false});
}

QWidget *VXStackView::hitTest(const QPointF &point)
{
    // Takes the whole bounds, even the part above the pile; mouseUp sorts out the clicks that
    // miss.
    return bounds().contains(point) ? this : nullptr;
}

void VXStackView::mouseUp(const platform::appkit::Event &event)
{
    // Measured up from the bottom edge to compare with trackingTop: in a stack 200 high, a click
    // at y 150 lies at 50 and hits a pile 90 high. A click above the pile, or without a delegate,
    // goes on to the base class.
    const double y = bounds().height() - event.locationInView.y();
    auto *delegate = dynamic_cast<VXStackViewDelegate *>(m_delegate.data());
    if (event.clickCount >= 1 && !gridItems().isEmpty() && y < trackingTop() && delegate) {
        delegate->didSelectStackView(this);
        return;
    }
    View::mouseUp(event);
}

void VXStackView::mouseEntered(const platform::appkit::Event &)
{
    // Remembered because the cursor must be popped from the window it was pushed for, even if the
    // stack has since moved to another.
    m_cursorWindow = window();
    VXCursorStack::pushCursor(QCursor(Qt::PointingHandCursor), QVariant::fromValue<QObject *>(this), m_cursorWindow);
}

void VXStackView::mouseExited(const platform::appkit::Event &) { popCursor(); }

void VXStackView::popCursor()
{
    if (m_cursorWindow)
        VXCursorStack::popCursorForKey(QVariant::fromValue<QObject *>(this), m_cursorWindow);
    // Clearing the window makes a second call do nothing, so leaving, reparenting and destruction
    // may follow each other.
    m_cursorWindow = nullptr;
}

bool VXStackView::event(QEvent *event)
{
    // Leaving a window takes the hand cursor along.
    if (event->type() == QEvent::ParentAboutToChange)
        popCursor();
    const bool handled = View::event(event);
    // Only now is the new parent in place, which updateTrackingAreas checks.
    if (event->type() == QEvent::ParentChange)
        updateTrackingAreas();
    return handled;
}
