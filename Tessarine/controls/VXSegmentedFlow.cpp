/*
 * Lays out a row of overlapping segment layers and turns pointer movement and clicks into hover
 * state and delegate calls. A pointer move runs through updateHover, which finds the segment with
 * segmentAt, stores the hovered and the deletable index and lays the row out again when the hover
 * changed; mouseUp later relies on that stored delete index. Segments are addressed by their order
 * of registration. A click changes no look here, so the active look waits for a call to
 * setActiveSegment.
 */
#include "Tessarine/controls/VXSegmentedFlow.h"

#include "Tessarine/foundation/FrameworkImage.h"

#include "platform/animation/Transaction.h"
#include "platform/foundation/Log.h"

#include <QCursor>
#include <QLineF>

#include <cmath>

namespace Tessarine {

using platform::animation::Transaction;

namespace {

constexpr double segmentHeight = 36;
constexpr double overlap = 8;
constexpr double hoverGrowth = 8;
constexpr double disabledPadding = 36;
// One more than the overlap, so the hit zones of two neighbours end about 10 apart and the
// interlocked strip between them belongs to neither.
constexpr double sideZone = 9;
// The delete button is centred on the segment's bottom edge, so the hover zone has to reach as far
// below that edge as deleteReach; otherwise the button would vanish while the pointer moves onto
// its lower half.
constexpr double hoverReach = 6;
constexpr double deleteReach = 6;

QImage flowImage(const QString &name)
{
    return frameworkImage(name, QStringLiteral("tiff")).cgImage(2.0);
}

}  // namespace

const QImage &VXSegmentedFlow::segmentImage()
{
    static const QImage image = flowImage(QStringLiteral("SegmentedFlow"));
    return image;
}

const QImage &VXSegmentedFlow::selectedSegmentImage()
{
    static const QImage image = flowImage(QStringLiteral("SegmentedFlowSelected"));
    return image;
}

const QImage &VXSegmentedFlow::deleteImage()
{
    static const QImage image = flowImage(QStringLiteral("SegmentedFlowDelete"));
    return image;
}

VXSegmentedFlow::VXSegmentedFlow(QWidget *parent)
    : View(parent), m_deleteLayer(std::make_shared<platform::animation::Layer>())
{
    const QImage &picture = deleteImage();
    m_deleteLayer->setContents(picture);
    // Converts pixels to layout units: a picture 24 pixels wide with a ratio of 2 gets bounds 12
    // wide.
    m_deleteLayer->setBounds(QRectF(QPointF(), QSizeF(picture.size()) / picture.devicePixelRatio()));
}

void VXSegmentedFlow::registerSegment(const std::optional<platform::appkit::Image> &icon,
                                      const std::optional<QString> &title)
{
    auto segment = std::make_shared<VXSegmentedFlowSegmentLayer>(icon, title);
    segment->setContentsScale(devicePixelRatioF());
    m_segmentLayers.push_back(segment);
    layer().addSublayer(segment);
    // The new layer has no size or place yet; the redraw asked for here reaches drawRect, which
    // lays out the row.
    setNeedsDisplay();
}

void VXSegmentedFlow::setEnabled(bool enabled, int segment)
{
    if (!isValid(segment))
        return;
    m_segmentLayers[std::size_t(segment)]->setEnabled(enabled);
    m_segmentLayers[std::size_t(segment)]->layoutSublayers();
    // Enabling or disabling one segment changes the width left for the others, so the whole row is
    // laid out.
    layoutSegments();
}

void VXSegmentedFlow::setLook(int segment, bool active)
{
    if (!isValid(segment))
        return;
    VXSegmentedFlowSegmentLayer &layer = *m_segmentLayers[std::size_t(segment)];
    layer.setActive(active);
    layer.setContents(active ? selectedSegmentImage() : segmentImage());
}

void VXSegmentedFlow::setActiveSegment(std::optional<int> segment)
{
    const std::optional<int> previous = m_activeSegment;
    m_activeSegment = segment;
    // The old look is cleared before the new one is set, so naming the same segment again leaves
    // it active.
    if (previous)
        setLook(*previous, false);
    if (segment)
        setLook(*segment, true);
}

void VXSegmentedFlow::setSelectedIndex(int index)
{
    const int previous = m_selectedIndex;
    m_selectedIndex = index;
    // The initial index of -1 is turned away by isValid inside setLook, so the first call needs no
    // special case.
    setLook(previous, false);
    setLook(index, false);
}

void VXSegmentedFlow::layoutSegments()
{
    if (m_segmentLayers.empty())
        return;
    const double w = width(), h = height();
    double available = w + disabledPadding;
    int enabledCount = 0;
    for (const auto &segment : m_segmentLayers) {
        if (segment->enabled())
            ++enabledCount;
        else
            available -= segment->iconLayer().bounds().width() + disabledPadding;
    }
    // Disabled segments take their icon width plus 36 and the enabled ones share the rest equally.
    // In a view 350 wide, three enabled segments get (350 + 36) / 3 = 128.67 each; if one is
    // disabled with an icon 20 wide, it takes 56 and the other two get 165 each. With no enabled
    // segment the quotient is not used.
    const double each = available / enabledCount;
    // Starting 4 further left takes up half of the hover growth of 8: segments before the hovered
    // one move 4 left and those after it 4 right.
    double x = m_hoverSegment ? -14 : -10;
    // The row's centre lies 18 above the bottom edge (rounded from the bottom).
    const double y = h - std::round(h - 18);
    for (std::size_t index = 0; index < m_segmentLayers.size(); ++index) {
        VXSegmentedFlowSegmentLayer &segment = *m_segmentLayers[index];
        double segmentWidth = each;
        if (!segment.enabled())
            segmentWidth = segment.iconLayer().bounds().width() + disabledPadding;
        else if (m_hoverSegment == int(index))
            segmentWidth = each + hoverGrowth;
        segment.setBounds(QRectF(0, 0, std::round(segmentWidth), segmentHeight));
        // Only the values handed to the layer are rounded; x keeps its fraction, so rounding
        // errors do not add up along the row. With the width of 128.67 the first centre is
        // round(-10 + 64.33) = 54.
        segment.setPosition(QPointF(std::round(x + segmentWidth / 2), y));
        x += segmentWidth - overlap;
        segment.layoutSublayers();
    }
}

std::optional<int> VXSegmentedFlow::segmentAt(const QPointF &point, double grow) const
{
    for (std::size_t index = 0; index < m_segmentLayers.size(); ++index) {
        if (m_segmentLayers[index]->frame().adjusted(sideZone, -grow, -sideZone, grow).contains(point))
            return int(index);
    }
    return std::nullopt;
}

void VXSegmentedFlow::updateHover(const QPointF &point)
{
    const std::optional<int> found = segmentAt(point, hoverReach);
    if (!found) {
        if (m_hoverSegment) {
            m_hoverSegment.reset();
            layoutSegments();
        }
        m_deleteSegment.reset();
        m_deleteLayer->removeFromSuperlayer();
        return;
    }
    const VXSegmentedFlowSegmentLayer &segment = *m_segmentLayers[std::size_t(*found)];
    // A disabled or active segment does not grow, but it may still show the delete button, since
    // that depends on the delegate alone.
    const std::optional<int> hover = segment.enabled() && !segment.active() ? found : std::nullopt;
    const bool deletable = m_delegate && m_delegate->segmentedFlowCanDeleteSegment(this, *found);
    if (hover != m_hoverSegment) {
        m_hoverSegment = hover;
        // The layout has to come before showDeleteLayer, which takes its place from the segment's
        // current position.
        layoutSegments();
    }
    m_deleteSegment = deletable ? found : std::nullopt;
    if (m_deleteSegment)
        showDeleteLayer(*m_deleteSegment);
    else
        m_deleteLayer->removeFromSuperlayer();
}

void VXSegmentedFlow::showDeleteLayer(int segment)
{
    if (!isValid(segment))
        return;
    const VXSegmentedFlowSegmentLayer &layer = *m_segmentLayers[std::size_t(segment)];
    Transaction::begin();
    // Without this the button would glide from the last segment to the new one instead of
    // appearing in place.
    Transaction::setDisableActions(true);
    // Centred on the middle of the segment's bottom edge.
    m_deleteLayer->setPosition(QPointF(layer.position().x(), layer.position().y() + layer.bounds().height() / 2));
    Transaction::commit();
    this->layer().addSublayer(m_deleteLayer);
}

void VXSegmentedFlow::drawRect(QPainter &, const QRectF &)
{
    // Nothing is painted here, as the layers carry the pictures; the draw pass only serves to
    // bring the layout up to date.
    layoutSegments();
}

void VXSegmentedFlow::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    platform::foundation::Log::line(QStringLiteral("VXSegmentedFlow changed Bounds"));
}

void VXSegmentedFlow::updateTrackingAreas()
{
    View::updateTrackingAreas();
    const QString name = QStringLiteral("segmentedFlow");
    // The old area goes first, or each update would leave one more area reporting the same events.
    removeTrackingArea(name);
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.name = name;
    area.options = platform::appkit::TrackingArea::MouseEnteredAndExited | platform::appkit::TrackingArea::MouseMoved
        | platform::appkit::TrackingArea::ActiveInKeyWindow;
    // A pointer already over the view counts as inside from the start, so its leaving is noticed
    // without an enter event first.
    if (bounds().contains(mapFromGlobal(QCursor::pos())))
        area.options |= platform::appkit::TrackingArea::AssumeInside;
    addTrackingArea(area);
}

void VXSegmentedFlow::mouseEntered(const platform::appkit::Event &event) { updateHover(event.locationInView); }
void VXSegmentedFlow::mouseMoved(const platform::appkit::Event &event) { updateHover(event.locationInView); }
void VXSegmentedFlow::mouseExited(const platform::appkit::Event &event) { updateHover(event.locationInView); }
void VXSegmentedFlow::mouseDown(const platform::appkit::Event &) {}
void VXSegmentedFlow::mouseDragged(const platform::appkit::Event &) {}

void VXSegmentedFlow::mouseUp(const platform::appkit::Event &event)
{
    if (event.clickCount != 1)
        return;
    const QPointF point = event.locationInView;
    // The button covers the lower part of its segment, so it is tested first; otherwise a click on
    // it would select the segment. The test is a circle: 3 across and 4 down is a distance of 5
    // and hits, 5 and 5 is about 7.1 and misses.
    if (m_deleteSegment && QLineF(point, m_deleteLayer->position()).length() <= deleteReach) {
        if (m_delegate)
            m_delegate->segmentedFlowDeleteSegment(this, *m_deleteSegment);
        return;
    }
    // Unlike the hover, a click gets no extra reach above or below the segment.
    const std::optional<int> found = segmentAt(point, 0);
    if (!found || !m_delegate)
        return;
    const VXSegmentedFlowSegmentLayer &segment = *m_segmentLayers[std::size_t(*found)];
    if (segment.enabled() && !segment.active())
        m_delegate->segmentedFlowDidSelectSegment(this, *found);
}

}  // namespace Tessarine
