/*
 * Shows a gradient as a bar with one marker per stop and turns mouse, keyboard and colour-well
 * input into edits of m_colors. The mouse handlers convert points to y-up coordinates, look for a
 * marker, the badge or the bar there, and call change, changeLocation, addColor or removeColor.
 * Those four check their arguments, register the inverse edit and then alter the list; an undo
 * handler calls one of the same four. Loading replaces the whole list through assignNormalised,
 * with no undo step. Drawing and hit tests share the geometry methods, so a marker is hit where it
 * is drawn.
 */
#include "Tessarine/colour/VXGradientPicker.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/foundation/FirstChangeUndo.h"
#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using platform::appkit::Event;
using platform::appkit::Image;
using platform::appkit::TrackingArea;
using platform::foundation::Color;
using platform::foundation::GradientStop;
using platform::foundation::GradientStops;
using platform::imaging::toQColor;

namespace Tessarine {

namespace {

const QString trackingName = QStringLiteral("VXGradientPicker");
// Keys of the saved description. loadDescription looks for the same strings, so a changed key
// makes descriptions saved earlier lose that part.
const QString colorsKey = QStringLiteral("Colors");
const QString locationKey = QStringLiteral("Location");
const QString colorKey = QStringLiteral("Color");

// The size of the stop image also sets the geometry: barRect is inset by half its width, and
// markerRect takes its size as the hit area.
struct StopImages {
    Image stop = imageOrEmpty(QStringLiteral("ColorStop"));
    Image selected = imageOrEmpty(QStringLiteral("ColorStopSelected"));
    Image badge = imageOrEmpty(QStringLiteral("ColorStopDelete"));
};

// Loaded on the first call and then kept, so painting and hit tests do not load the images again.
const StopImages &images()
{
    static const StopImages shared;
    return shared;
}

// Opaque white to opaque black; used when there are no stops at all.
GradientStops defaultStops()
{
    return {{0.0, Color::calibratedWhite(1, 1)}, {1.0, Color::calibratedWhite(0, 1)}};
}

// The largest component, so a pure blue counts as fully bright; alpha plays no part.
double brightness(const Color &color)
{
    return std::max({color.red(), color.green(), color.blue()});
}

}  // namespace

VXGradientPicker::VXGradientPicker(QWidget *parent)
    : VXColorWell(parent)
    , m_colors(defaultStops())
{
    setSupportsAlpha(true);
    setMouseTracking(true);
    // The step is worked out here and captured by value, so a later change of m_minChange would
    // not reach these handlers. With 1/150 the plain keys move a stop by 1/150, the selecting
    // variants by 1/15 and the word variants by 1/1500 of the bar.
    const auto move = [this](double delta) { return [this, delta](QObject *) { moveSelected(delta); }; };
    setCommandHandler(QStringLiteral("moveLeft:"), move(-m_minChange));
    setCommandHandler(QStringLiteral("moveRight:"), move(m_minChange));
    setCommandHandler(QStringLiteral("moveLeftAndModifySelection:"), move(-10 * m_minChange));
    setCommandHandler(QStringLiteral("moveRightAndModifySelection:"), move(10 * m_minChange));
    setCommandHandler(QStringLiteral("moveWordLeft:"), move(-m_minChange / 10));
    setCommandHandler(QStringLiteral("moveWordRight:"), move(m_minChange / 10));
    setCommandHandler(QStringLiteral("insertTab:"), [this](QObject *) { selectNeighbour(1); });
    setCommandHandler(QStringLiteral("insertBacktab:"), [this](QObject *) { selectNeighbour(-1); });
    setCommandHandler(QStringLiteral("deleteBackward:"), [this](QObject *) { deleteSelected(); });
    setCommandHandler(QStringLiteral("deleteForward:"), [this](QObject *) { deleteSelected(); });
    setCommandHandler(QStringLiteral("cancelOperation:"), [this](QObject *) { clearFocus(); });
}

// The colour is read back from the well, so the stop gets what the well holds after its own
// setter. While setSelectedIndex copies a stop's colour into the well, m_isSelecting blocks the
// way back; otherwise merely selecting would register an undo step and send the action.
void VXGradientPicker::setColor(const Color &color)
{
    VXColorWell::setColor(color);
    if (!m_isSelecting && m_selectedIndex)
        change(VXColorWell::color(), *m_selectedIndex);
}

// Neither the first nor the last stop: these two can be recoloured but not moved or removed. With
// two stops the upper bound is 0, so no index passes, and an empty index fails too.
bool VXGradientPicker::isInterior(std::optional<int> index) const
{
    return index && *index >= 1 && *index <= m_colors.size() - 2;
}

// Call it before the edit, with the old values already captured. The handler gets the picker as
// its argument and so need not capture it. Without an undo manager the edit still takes place,
// just with no undo step.
void VXGradientPicker::registerUndo(const QString &actionName, std::function<void(VXGradientPicker *)> handler)
{
    if (platform::foundation::UndoManager *undo = platform::controls::WindowUndo::undoManager(this))
        registerFirstChange(*undo, this, actionName, std::move(handler));
}

// Call it after m_colors is changed, since receivers of the action and the signals may read the
// new stops straight away.
void VXGradientPicker::notify(bool firstChanged, bool lastChanged)
{
    sendAction();
    emit gradientChanged();
    if (firstChanged)
        emit firstColorChanged();
    if (lastChanged)
        emit lastColorChanged();
    setNeedsDisplay();
}

void VXGradientPicker::change(const Color &color, int index)
{
    if (isOpening() || index < 0 || index >= m_colors.size())
        return;
    // Stops are recoloured in calibrated RGB. A colour that cannot be converted is dropped before
    // anything is registered, so the stop keeps its old colour and no empty undo step appears.
    const Color converted = color.converted(Color::Space::calibratedRGB);
    if (!converted.isValid())
        return;
    const Color previous = m_colors[index].color;
    registerUndo(QStringLiteral("Change Gradient Color"),
                 [previous, index](VXGradientPicker *picker) { picker->change(previous, index); });
    m_colors[index].color = converted;
    notify(index == 0, index == m_colors.size() - 1);
}

// Ignores the end stops. Since a stop never passes a neighbour, its index stays the same during a
// drag, and the index captured for undo still names it afterwards.
void VXGradientPicker::changeLocation(double location, int index)
{
    if (!isInterior(index))
        return;
    const double previous = m_colors[index].location;
    registerUndo(QStringLiteral("Move Gradient Color Location"),
                 [previous, index](VXGradientPicker *picker) { picker->changeLocation(previous, index); });
    // With neighbours at 0.2 and 0.5 the stop is held between about 0.207 and 0.493. The test
    // below also matters because std::clamp is undefined when its lower bound exceeds the upper
    // one.
    const double lower = m_colors[index - 1].location + m_minChange;
    const double upper = m_colors[index + 1].location - m_minChange;
    // Neighbours closer than two steps (loaded stops can be) leave no room: the stop then keeps
    // between them, so that it never passes either.
    const double moved = lower <= upper ? std::clamp(location, lower, upper)
                                        : std::clamp(location, m_colors[index - 1].location, m_colors[index + 1].location);
    m_colors[index].location = moved;
    notify(false, false);
}

// The undo handler keeps the removed stop's colour and location, not its index; addColor finds the
// place again from the location. The selection is left alone here, so mouseUp and deleteSelected
// clear it themselves.
void VXGradientPicker::removeColor(int index)
{
    if (!isInterior(index))
        return;
    const GradientStop removed = m_colors.takeAt(index);
    registerUndo(QStringLiteral("Remove Gradient Color"),
                 [removed](VXGradientPicker *picker) { picker->addColor(removed.color, removed.location); });
    notify(false, false);
}

void VXGradientPicker::addColor(const Color &color, double location)
{
    // Written as a negated range test so that NaN is refused as well as 0, 1 and anything outside
    // them.
    if (!(location > 0 && location < 1)) {
        platform::foundation::Log::warning(QStringLiteral("Trying to add color to gradient at ")
                                           + QString::number(location, 'g', QLocale::FloatingPointShortest));
        return;
    }
    // Finds the first later stop that is not before the location, but goes no further than the
    // last one, so the end stops stay at the ends. With stops at 0, 0.4 and 1, a location of 0.6
    // steps past 0.4 and inserts at index 2. The list must hold at least two stops.
    int index = 1;
    while (m_colors[index].location < location && index < m_colors.size() - 1)
        ++index;
    registerUndo(QStringLiteral("Add Gradient Color"), [index](VXGradientPicker *picker) { picker->removeColor(index); });
    m_colors.insert(index, {location, color});
    setNeedsDisplay();
}

// Stores the stops after repair and returns true when none was needed. An empty list becomes the
// default gradient, and a single stop gets a black one at 1 after it.
bool VXGradientPicker::assignNormalised(GradientStops stops)
{
    bool unchanged = true;
    if (stops.isEmpty()) {
        stops = defaultStops();
        unchanged = false;
    } else if (stops.size() == 1) {
        stops.append({1.0, Color::calibratedWhite(0, 1)});
        unchanged = false;
    } else {
        // The first stop is put at 0, the last at 1, and those between may not go back or exceed
        // 1. Locations 0.1, 0.7, 0.4, 0.9 become 0, 0.7, 0.7, 1. addColor and changeLocation rely
        // on this ascending order.
        double highest = 0;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            double location = 0;
            if (i == stops.size() - 1)
                location = 1;
            else if (i > 0)
                location = highest = std::max(highest, std::min(stops[i].location, 1.0));
            unchanged = unchanged && location == stops[i].location;
            stops[i].location = location;
        }
    }
    m_colors = stops;
    return unchanged;
}

// An index outside the list counts as no selection. Clearing the selection only repaints; it does
// not deactivate the well.
void VXGradientPicker::setSelectedIndex(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= m_colors.size()))
        index.reset();
    m_selectedIndex = index;
    if (!index) {
        setNeedsDisplay();
        return;
    }
    m_isSelecting = true;
    setColor(m_colors[*index].color);
    m_isSelecting = false;
    // The keyboard commands act on the selected stop, so the picker takes the focus if it does not
    // have it yet.
    if (!hasFocus()) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    activate(true);
    setNeedsDisplay();
}

// Goes straight to the selected stop without passing through setColor; with no stop selected the
// colour is ignored.
void VXGradientPicker::changeColor(const QColor &colour)
{
    if (m_selectedIndex)
        change(platform::imaging::colorFromQColor(colour), *m_selectedIndex);
}

// Dropping the selection means that colours arriving later through changeColor or setColor no
// longer alter a stop.
void VXGradientPicker::deactivate()
{
    VXColorWell::deactivate();
    m_selectedIndex.reset();
    setNeedsDisplay();
}

QVariantMap VXGradientPicker::saveDescription() const
{
    QVariantList stops;
    for (const GradientStop &stop : m_colors)
        stops.append(QVariantMap{{locationKey, stop.location}, {colorKey, NSColorExtension::name(stop.color)}});
    return {{colorsKey, stops}};
}

bool VXGradientPicker::loadDescription(const QVariantMap &description)
{
    GradientStops stops;
    // Both values carry over from one entry to the next, so an entry lacking a key takes the value
    // of the entry before it, or black and 0 at the start. After a stop at 0.5, an entry with a
    // colour alone also lands at 0.5.
    Color color = Color::calibratedWhite(0, 1);
    double location = 0;
    const QVariant list = description.value(colorsKey);
    if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : list.toList()) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap stop = entry.toMap();
            if (const QVariant text = stop.value(colorKey); text.typeId() == QMetaType::QString)
                color = NSColorExtension::colorWithName(text.toString());
            // QVariant would convert a string to a double as well, so strings are ruled out by
            // type.
            if (const QVariant number = stop.value(locationKey); number.isValid() && number.canConvert<double>()
                && number.typeId() != QMetaType::QString)
                location = number.toDouble();
            stops.append({location, color});
        }
    }
    // When no usable entry was found the list is empty; the picker then takes the default gradient
    // and the result is false.
    return assignNormalised(stops);
}

// Geometry ---------------------------------------------------------------------------------

QRectF VXGradientPicker::barRect() const
{
    const double w = images().stop.size().width();
    return {w / 2, 7, width() - (w + 1), 13};
}

// Not clamped: a point left of the bar gives a negative value and one beyond it more than 1.
// changeLocation clamps such values and addColor refuses them.
double VXGradientPicker::locationAt(const QPointF &point) const
{
    const QRectF bar = barRect();
    return (point.x() - bar.x()) / bar.width();
}

// The left edge of an image of this width centred on the location, rounded to a whole unit.
double VXGradientPicker::markerX(double location, double width) const
{
    const QRectF bar = barRect();
    return std::round(bar.x() + location * bar.width() - width / 2);
}

QRectF VXGradientPicker::markerRect(int index) const
{
    const QSizeF size = images().stop.size();
    // Centred by half the image's height, as the markers have always been placed.
    return {markerX(m_colors[index].location, size.height()), 0, size.width(), size.height()};
}

// Present only for a selected interior stop, the kind that can be removed. It overlaps the bar,
// which is why mouseUp tests it before the bar.
std::optional<QRectF> VXGradientPicker::badgeRect() const
{
    if (!isInterior(m_selectedIndex))
        return std::nullopt;
    const QSizeF size = images().badge.size();
    return QRectF(markerX(m_colors[*m_selectedIndex].location, size.width()), 14, size.width(), size.height());
}

// Where markers overlap, the lowest index wins.
std::optional<int> VXGradientPicker::stopAt(const QPointF &point) const
{
    for (int i = 0; i < m_colors.size(); ++i) {
        if (markerRect(i).contains(point))
            return i;
    }
    return std::nullopt;
}

// Drawing ----------------------------------------------------------------------------------

void VXGradientPicker::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF bar = barRect();
    painter.save();
    GradientDrawing::fill(painter, flipped(bar), m_colors, 0);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(flipped(bar.adjusted(-1.5, -1.5, 1.5, 1.5)));

    // Without a hover point the origin stands in. It lies below the bar and the badge, which start
    // at 7 and 14, so neither the hover line nor the full-opacity badge is drawn.
    const QPointF p = m_hoverPoint.value_or(QPointF());
    bool lineAllowed = !stopAt(p);
    if (const std::optional<QRectF> badge = badgeRect()) {
        painter.setOpacity(badge->contains(p) ? 1.0 : 0.7);
        painter.drawImage(flipped(*badge), images().badge.cgImage(devicePixelRatioF()));
        painter.setOpacity(1);
        lineAllowed = lineAllowed && !badge->contains(p);
    }
    if (lineAllowed && bar.contains(p)) {
        const Color under = GradientDrawing::interpolatedColor(m_colors, locationAt(p));
        // The line contrasts with the colour under it: a largest component of 0.4 gives a white
        // line, 0.6 a black one.
        painter.fillRect(flipped(QRectF(p.x(), 7, 1, 13)), brightness(under) < 0.5 ? Qt::white : Qt::black);
    }

    const QSizeF size = images().stop.size();
    const double w = size.width();
    const double h = size.height();
    // The inside of a marker, pointing up at the bar, in y-up coordinates relative to the marker's
    // corner. It is filled with the stop's colour before the image is drawn over it.
    const QPolygonF outline{{1, 1}, {1, (h + 1) / 2}, {w / 2, h - 1}, {w - 1, (h + 1) / 2}, {w - 1, 1}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_colors.size(); ++i) {
        const QPointF origin = markerRect(i).topLeft();
        QPolygonF placed;
        for (const QPointF &point : outline)
            placed << flipped(point + origin);
        painter.setBrush(toQColor(m_colors[i].color));
        painter.drawPolygon(placed);
        const Image &marker = m_selectedIndex == i ? images().selected : images().stop;
        painter.drawImage(flipped(QRectF(origin, size)), marker.cgImage(devicePixelRatioF()));
    }
    painter.restore();
}

// Input ------------------------------------------------------------------------------------

void VXGradientPicker::showEvent(QShowEvent *event)
{
    VXColorWell::showEvent(event);
    updateTrackingAreas();
}

void VXGradientPicker::updateTrackingAreas()
{
    // Removed by name first, so repeated calls leave one area rather than a pile of them.
    removeTrackingArea(trackingName);
    if (!window())
        return;
    TrackingArea area;
    area.rect = flipped(barRect());
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::MouseMoved
        | TrackingArea::ActiveInKeyWindow;
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        area.options |= TrackingArea::AssumeInside;
    area.name = trackingName;
    addTrackingArea(area);
    setNeedsDisplay();
}

void VXGradientPicker::mouseEntered(const Event &event)
{
    m_hoverPoint = flipped(event.locationInView);
    setNeedsDisplay();
}

void VXGradientPicker::mouseMoved(const Event &event)
{
    mouseEntered(event);
}

void VXGradientPicker::mouseExited(const Event &)
{
    m_hoverPoint.reset();
    setNeedsDisplay();
}

// Only notes which marker was pressed, or none; selecting waits for mouseUp. Each press overwrites
// the index left by the previous gesture.
void VXGradientPicker::mouseDown(const Event &event)
{
    m_mouseDownIndex = stopAt(flipped(event.locationInView));
}

void VXGradientPicker::mouseDragged(const Event &event)
{
    if (m_mouseDownIndex)
        changeLocation(locationAt(flipped(event.locationInView)), *m_mouseDownIndex);
}

// The order of the tests decides where areas overlap: a pressed marker first, then the badge, then
// the bar. Later clicks of a multiple click are ignored, so a double click on the bar does not add
// two stops.
void VXGradientPicker::mouseUp(const Event &event)
{
    if (event.clickCount != 1)
        return;
    const QPointF p = flipped(event.locationInView);
    if (m_mouseDownIndex) {
        setSelectedIndex(m_mouseDownIndex);
    } else if (const std::optional<QRectF> badge = badgeRect(); badge && badge->contains(p)) {
        removeColor(*m_selectedIndex);
        setSelectedIndex(std::nullopt);
    } else if (barRect().contains(p)) {
        const double location = locationAt(p);
        // The new stop takes the colour the gradient already has at that point.
        addColor(GradientDrawing::interpolatedColor(m_colors, location), location);
    }
}

// With false returned, Qt does not move the focus and the key press goes on to keyPressEvent.
bool VXGradientPicker::focusNextPrevChild(bool)
{
    // Tab and Backtab walk the stops.
    return false;
}

void VXGradientPicker::beep()
{
    QApplication::beep();
    emit beeped();
}

// Beeps only when the selected stop cannot move at all; a stop already held against its neighbour
// stays there silently.
void VXGradientPicker::moveSelected(double delta)
{
    if (!isInterior(m_selectedIndex)) {
        beep();
        return;
    }
    changeLocation(m_colors[*m_selectedIndex].location + delta, *m_selectedIndex);
}

void VXGradientPicker::selectNeighbour(int step)
{
    const int count = int(m_colors.size());
    if (!m_selectedIndex || count < 3) {
        beep();
        return;
    }
    // Wraps at both ends. Adding count keeps the remainder from going negative: from index 0 of 3
    // stops, a step of -1 gives (0 - 1 + 3) % 3 = 2.
    setSelectedIndex((*m_selectedIndex + step + count) % count);
}

void VXGradientPicker::deleteSelected()
{
    if (!isInterior(m_selectedIndex)) {
        beep();
        return;
    }
    removeColor(*m_selectedIndex);
    // After the removal both indices would name the stop that moved into the gap, so a drag still
    // in progress could move the wrong one.
    m_selectedIndex.reset();
    m_mouseDownIndex.reset();
    setNeedsDisplay();
}

}  // namespace Tessarine
