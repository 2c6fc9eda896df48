/*
 * Shows a gradient as a bar with a marker under it for each stop, and edits it by mouse, keyboard
 * and colour panel. The stops live in m_stops, which may refuse an edit; the methods here pass
 * edits on, then repaint and, for most of them, send the action. m_selectedIndex ties the parts
 * together: it decides which stop the panel colours, the keys move and the delete badge belongs
 * to. A selection also brings keyboard focus, and losing the focus normally ends it. Geometry is
 * kept in the coordinates of pointer() and goes through flipped() for painting and tracking.
 */
#include "library/controls/VXClassicGradientPicker.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/RectangleFunctions.h"

#include "platform/foundation/Bundle.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::appkit::Event;
using platform::appkit::TrackingArea;
using platform::foundation::Color;

namespace {

const QString gradientPickerTrackingName = QStringLiteral("VXClassicGradientPicker");

}  // namespace

VXClassicGradientPicker::VXClassicGradientPicker(QWidget *parent)
    : VXAlphaColorWell(parent)
{
    setSupportsAlpha(true);
    const auto &bundle = platform::foundation::Bundle::main();
    m_closeIcon = QVXExtension::imageNamed(bundle, QStringLiteral("ColorStopDelete"));
    m_triangleImage = QVXExtension::imageNamed(bundle, QStringLiteral("ColorStop"));
    m_selectedImage = QVXExtension::imageNamed(bundle, QStringLiteral("ColorStopSelected"));
    // Marker sizes are in points, so an 18 pixel image at ratio 2 counts as 9. The bar's inset,
    // hit testing and drawing all build on these two values.
    m_triWidth = m_triangleImage.width() / m_triangleImage.devicePixelRatio();
    m_triHeight = m_triangleImage.height() / m_triangleImage.devicePixelRatio();
    // The picker takes no focus until a stop is selected; setSelectedIndex() raises the policy and
    // clearSelection() lowers it again.
    setFocusPolicy(Qt::NoFocus);

    // The handlers read m_minChange when they run, so they follow a resize. On a bar 200 points
    // wide the plain step is 0.005, the "ModifySelection" step 0.05 and the "Word" step 0.0005.
    setCommandHandler(QStringLiteral("moveLeft:"), [this](QObject *) { moveSelected(-m_minChange); });
    setCommandHandler(QStringLiteral("moveRight:"), [this](QObject *) { moveSelected(m_minChange); });
    setCommandHandler(QStringLiteral("moveLeftAndModifySelection:"), [this](QObject *) { moveSelected(-10 * m_minChange); });
    setCommandHandler(QStringLiteral("moveRightAndModifySelection:"), [this](QObject *) { moveSelected(10 * m_minChange); });
    setCommandHandler(QStringLiteral("moveWordLeft:"), [this](QObject *) { moveSelected(-m_minChange / 10); });
    setCommandHandler(QStringLiteral("moveWordRight:"), [this](QObject *) { moveSelected(m_minChange / 10); });
    setCommandHandler(QStringLiteral("insertTab:"), [this](QObject *) { selectNeighbour(1); });
    setCommandHandler(QStringLiteral("insertBacktab:"), [this](QObject *) { selectNeighbour(-1); });
    setCommandHandler(QStringLiteral("deleteBackward:"), [this](QObject *) { deleteSelected(); });
    setCommandHandler(QStringLiteral("deleteForward:"), [this](QObject *) { deleteSelected(); });
    // Dropping the focus is enough to deselect, because focusOutEvent() then calls
    // clearSelection().
    setCommandHandler(QStringLiteral("cancelOperation:"), [this](QObject *) { clearFocus(); });
}

void VXClassicGradientPicker::beep()
{
    QApplication::beep();
    emit beeped();
}

QRectF VXClassicGradientPicker::gradientRect() const
{
    // The inset leaves room for half a marker beyond either end of the bar. With a width of 220
    // and markers 9 wide, the bar starts at 9 and is 200 long.
    return {m_triWidth, 7, width() - 2 * (m_triWidth + 1), 13};
}

double VXClassicGradientPicker::stopX(int index) const
{
    const QRectF bar = gradientRect();
    return bar.x() + bar.width() * m_stops.locationAt(index);
}

QRectF VXClassicGradientPicker::badgeRect(int index) const
{
    // An index without a stop gets an empty rectangle far outside the view, so no pointer position
    // falls in it.
    if (index < 0 || index >= m_stops.count())
        return {-1000, -1000, 0, 0};
    const QSizeF icon = m_closeIcon.deviceIndependentSize();
    return {std::round(stopX(index) - icon.width() / 2), 14, icon.width(), icon.height()};
}

void VXClassicGradientPicker::setGradient(const platform::foundation::GradientStops &gradient)
{
    m_stops.setGradient(gradient);
    setNeedsDisplay();
}

void VXClassicGradientPicker::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    // Focus is requested only for a real stop, since the arrow, Tab and delete commands act on the
    // selection.
    if (index != notFound && !hasFocus()) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    openColorPanel();
    setNeedsDisplay();
}

void VXClassicGradientPicker::openColorPanel()
{
    activate(true);
}

Color VXClassicGradientPicker::color() const
{
    if (m_stops.count() == 0)
        return {};
    // Without a valid selection the first stop's colour stands in; an empty gradient gives a
    // default Color.
    if (m_selectedIndex >= 0 && m_selectedIndex < m_stops.count())
        return m_stops.colorAt(m_selectedIndex);
    return m_stops.colorAt(0);
}

void VXClassicGradientPicker::setColor(const Color &color)
{
    // Colours that arrive while the well is opening are dropped, so opening it cannot recolour the
    // selected stop.
    if (isOpening())
        return;
    // An invalid colour becomes opaque black. The well itself takes the colour even with nothing
    // selected, but the action is sent only when a stop accepted it.
    const Color chosen = color.isValid() ? color : Color::calibratedRGB(0, 0, 0, 1);
    setColour(platform::imaging::toQColor(chosen));
    if (m_selectedIndex >= 0 && m_stops.changeColor(chosen, m_selectedIndex)) {
        sendAction();
        setNeedsDisplay();
    }
}

void VXClassicGradientPicker::changeColor(const QColor &colour)
{
    changeColorAtIndex(platform::imaging::colorFromQColor(colour), m_selectedIndex);
}

bool VXClassicGradientPicker::changeColorAtIndex(const Color &color, int index)
{
    if (isOpening() || !m_stops.changeColor(color, index))
        return false;
    sendAction();
    setNeedsDisplay();
    return true;
}

// False means the stops refused the location; nothing is repainted or sent then, and
// moveSelected() turns the refusal into a beep.
bool VXClassicGradientPicker::changeLocationAtIndex(double location, int index)
{
    if (!m_stops.changeLocation(location, index))
        return false;
    setNeedsDisplay();
    sendAction();
    return true;
}

// Sends no action, unlike removing, moving or recolouring a stop. The returned index is the new
// stop's place, which mouseUp() selects.
int VXClassicGradientPicker::addColorAt(double location)
{
    const int index = m_stops.addColorAt(location);
    setNeedsDisplay();
    return index;
}

void VXClassicGradientPicker::removeColorAtIndex(int index)
{
    if (!m_stops.removeColorAtIndex(index))
        return;
    setNeedsDisplay();
    sendAction();
}

void VXClassicGradientPicker::loadDescription(const QVariantMap &description)
{
    if (m_stops.loadDescription(description))
        setNeedsDisplay();
}

void VXClassicGradientPicker::clearSelection()
{
    m_selectedIndex = notFound;
    setFocusPolicy(Qt::NoFocus);
    setNeedsDisplay();
}

void VXClassicGradientPicker::deactivate()
{
    // Selecting a stop activates the well, so deactivating it drops the selection too.
    clearSelection();
    ColorWell::deactivate();
}

void VXClassicGradientPicker::focusOutEvent(QFocusEvent *event)
{
    VXAlphaColorWell::focusOutEvent(event);
    // The colour panel coming to the front takes the window's activation, not the keyboard.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    clearSelection();
}

// False tells Qt that the focus did not move, so Tab is still delivered as a key press and can
// reach the insertTab: and insertBacktab: commands.
bool VXClassicGradientPicker::focusNextPrevChild(bool)
{
    // Tab walks the stops.
    return false;
}

void VXClassicGradientPicker::moveSelected(double delta)
{
    // The range test must come first, as locationAt() is read only for an existing stop. Having no
    // selection and a refused move both end in the beep.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_stops.count()
        || !changeLocationAtIndex(m_stops.locationAt(m_selectedIndex) + delta, m_selectedIndex))
        beep();
}

void VXClassicGradientPicker::selectNeighbour(int step)
{
    const int count = m_stops.count();
    if (m_selectedIndex == notFound || count == 0) {
        beep();
        return;
    }
    // Adding count keeps the left side of % from going negative, so the walk wraps both ways: with
    // 4 stops, step -1 from 0 gives 3 and step 1 from 3 gives 0.
    setSelectedIndex((m_selectedIndex + step + count) % count);
}

void VXClassicGradientPicker::deleteSelected()
{
    if (!m_stops.isInner(m_selectedIndex))
        return;
    removeColorAtIndex(m_selectedIndex);
    // After the removal the old index would point at another stop or past the end. It is reset
    // directly because setSelectedIndex() would also open the colour panel.
    m_selectedIndex = notFound;
    setNeedsDisplay();
}

void VXClassicGradientPicker::resizeEvent(QResizeEvent *event)
{
    VXAlphaColorWell::resizeEvent(event);
    const double barWidth = gradientRect().width();
    // One point of the bar as a fraction of its length, 0.005 for 200 points; a bar with no width
    // gives 0 instead of a division by zero.
    m_minChange = barWidth > 0 ? 1 / barWidth : 0;
}

void VXClassicGradientPicker::updateTrackingAreas()
{
    // The old area goes first, by name, so repeated calls leave a single area that matches the
    // current bar.
    removeTrackingArea(gradientPickerTrackingName);
    setNeedsDisplay();
    if (!window() || !parentWidget())
        return;
    TrackingArea area;
    area.rect = flipped(gradientRect());
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::MouseMoved
        | TrackingArea::ActiveInKeyWindow;
    area.name = gradientPickerTrackingName;
    addTrackingArea(area);
    setMouseTracking(true);
}

void VXClassicGradientPicker::mouseDown(const Event &event)
{
    const QPointF p = pointer(event);
    // A press only remembers the marker under it; dragging moves that stop, and selecting waits
    // for mouseUp().
    m_mouseDownIndex = notFound;
    if (p.y() > m_triHeight)
        return;
    // The loop runs on after a hit, so where markers overlap the last one wins, which is also the
    // one drawRect() paints on top.
    for (int i = 0; i < m_stops.count(); ++i) {
        const double x = stopX(i);
        if (x - m_triWidth / 2 + 1 <= p.x() && p.x() <= x + m_triWidth / 2 + 1) {
            m_mouseDownIndex = i;
            setNeedsDisplay();
        }
    }
}

void VXClassicGradientPicker::mouseDragged(const Event &event)
{
    if (!m_stops.isInner(m_mouseDownIndex))
        return;
    const QRectF bar = gradientRect();
    const double location = (pointer(event).x() - bar.x()) / bar.width();
    // A location at or beyond a neighbour is ignored, not clamped, which keeps the stops in order
    // and the remembered index valid. Between neighbours at 0.2 and 0.6, a drag to 0.7 leaves the
    // stop where it last was.
    if (m_stops.locationAt(m_mouseDownIndex - 1) < location && location < m_stops.locationAt(m_mouseDownIndex + 1))
        changeLocationAtIndex(location, m_mouseDownIndex);
}

void VXClassicGradientPicker::mouseUp(const Event &event)
{
    if (event.clickCount != 1)
        return;
    const QPointF p = pointer(event);
    const QRectF bar = gradientRect();
    // The badge drawn is the selected stop's, so that is the one a press on it deletes.
    if (m_stops.isInner(m_selectedIndex) && badgeRect(m_selectedIndex).contains(p)) {
        // The badge is tested before the bar because the two overlap; the other way round, a click
        // on the badge would add a stop.
        removeColorAtIndex(m_selectedIndex);
        setSelectedIndex(notFound);
        return;
    }
    if (bar.contains(p)) {
        // The clamp keeps a new stop strictly between the ends: a click on the bar's left edge
        // gives 0.002, not 0.
        const double location = std::clamp((p.x() - bar.x()) / bar.width(), 0.002, 0.998);
        setSelectedIndex(addColorAt(location));
        openColorPanel();
        return;
    }
    // Reached only outside the bar, so where a marker rises into the bar a click adds a stop
    // instead of selecting one.
    if (p.y() < m_triHeight && m_mouseDownIndex >= 0 && m_mouseDownIndex < m_stops.count())
        setSelectedIndex(m_mouseDownIndex);
}

void VXClassicGradientPicker::mouseMoved(const Event &)
{
    // drawRect() reads the pointer position itself, so this handler and the enter and exit ones
    // need only ask for a repaint to update the badge and the hairline.
    setNeedsDisplay();
}

void VXClassicGradientPicker::mouseEntered(const Event &)
{
    setNeedsDisplay();
}

void VXClassicGradientPicker::mouseExited(const Event &)
{
    setNeedsDisplay();
}

void VXClassicGradientPicker::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF bar = gradientRect();
    const QRectF barOnScreen = flipped(bar);
    painter.save();
    QLinearGradient shade(barOnScreen.topLeft(), barOnScreen.topRight());
    shade.setStops(platform::imaging::toQGradientStops(m_stops.gradient()));
    painter.fillRect(barOnScreen, shade);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(VXRectOutset(barOnScreen, 1.5));

    // Taken from the cursor, not from an event, because a repaint can have other causes than the
    // mouse.
    const QPointF p = flipped(QPointF(mapFromGlobal(QCursor::pos())));
    if (m_stops.isInner(m_selectedIndex)) {
        const QRectF badge = badgeRect(m_selectedIndex);
        painter.setOpacity(badge.contains(p) ? 1.0 : 0.7);
        painter.drawImage(flipped(badge), m_closeIcon);
        painter.setOpacity(1);
    }
    if (bar.contains(p)) {
        bool nearStop = false;
        for (int i = 0; i < m_stops.count(); ++i)
            nearStop = nearStop || std::abs(stopX(i) - p.x()) <= m_triWidth / 2 - 1;
        // The hairline marks where a click would add a stop. It is left out at marker height close
        // to a stop, and is white over dark colours and black over light ones to stay visible.
        if (p.y() > m_triHeight || !nearStop) {
            const Color under = m_stops.interpolatedColorAt((p.x() - bar.x()) / bar.width());
            const QColor colour = platform::imaging::toQColor(under);
            painter.fillRect(flipped(QRectF(p.x(), bar.y(), 1, bar.height())),
                             colour.valueF() < 0.5 ? Qt::white : Qt::black);
        }
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const double tw = m_triWidth;
    const double th = m_triHeight;
    // A pentagon pointing towards the bar, a little smaller than the marker image that is drawn
    // over it as a frame for the stop's colour.
    const QPolygonF marker{{1, 1}, {1, (th + 1) / 2}, {tw / 2, th - 1}, {tw - 1, (th + 1) / 2}, {tw - 1, 1}};
    for (int i = 0; i < m_stops.count(); ++i) {
        // Fill and image share one rounded offset, so they stay aligned with each other on whole
        // points.
        const double shift = std::round(stopX(i) - tw / 2);
        QPolygonF placed;
        for (const QPointF &point : marker)
            placed << flipped(point + QPointF(shift, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(platform::imaging::toQColor(m_stops.colorAt(i)));
        painter.drawPolygon(placed);
        painter.drawImage(flipped(QRectF(shift, 0, tw, th)), i == m_selectedIndex ? m_selectedImage : m_triangleImage);
    }
    painter.restore();
}
