/*
 * Shows a two-label switch whose reported state is the stored one, turned over while a shortcut
 * modifier is held. Clicks change the stored state through toggleSwitch and key events the held
 * flag through setKeyDown; both ways move the knob first and then emit isOnChanged. The pill and
 * labels are painted by drawRect, whereas the knob is a picture on its own layer, rendered by
 * updateSwitchLayer and placed by placeKnob. Changing the shortcut or the active flag sets up the
 * key monitor afresh and renders the knob again.
 */
#include "Tessarine/controls/VXSwitchButton.h"

#include "Tessarine/controls/TextStyles.h"

#include "platform/animation/Layer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

// Draws the text centred in the width and vertically in the box, as tall as it measures.
void drawLabel(QPainter &painter, const QString &text, const QRectF &box, const QFont &font, const QColor &colour)
{
    const QRectF measured = QFontMetricsF(font).boundingRect(box, int(kVXParagraphStyleCentered().alignment), text);
    const double height = measured.height();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(box.x(), box.y() + (box.height() - height) / 2, box.width(), height),
                     int(kVXParagraphStyleCentered().alignment), text);
}

// Whether the modifier is down after the key event. The event of the modifier key itself carries
// the modifiers from before it (X11's rule, which Qt passes on), so its own press and release
// decide.
bool isModifierHeld(const QKeyEvent &event, Qt::KeyboardModifier modifier)
{
    static const QHash<int, Qt::KeyboardModifier> keys = {
        {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier},   {Qt::Key_AltGr, Qt::AltModifier},
        {Qt::Key_Meta, Qt::MetaModifier},       {Qt::Key_Super_L, Qt::MetaModifier}, {Qt::Key_Super_R, Qt::MetaModifier},
    };
    // Keys outside the table give NoModifier, which matches no shortcut, so they fall through to
    // the event's flags. Pressing Super is decided by its own press, pressing A with Super down by
    // the flags.
    if (keys.value(event.key(), Qt::NoModifier) == modifier)
        return event.type() == QEvent::KeyPress;
    return event.modifiers().testFlag(modifier);
}

}  // namespace

VXSwitchButton::VXSwitchButton(QWidget *parent)
    : View(parent)
    , m_primaryColor(QColor::fromRgbF(0.435294f, 0.568627f, 0.905882f, 1))
    , m_secondaryColor(Qt::white)
    , m_deactiveColor(Qt::lightGray)
    , m_switchLayer(std::make_shared<platform::animation::Layer>())
{
    layer().addSublayer(m_switchLayer);
}

VXSwitchButton::VXSwitchButton(const QString &onText, const QString &offText, QWidget *parent)
    : VXSwitchButton(parent)
{
    m_onText = onText;
    m_offText = offText;
}

VXSwitchButton::~VXSwitchButton() = default;

// Deactivating while the key is held also ends the turned-over state, since updateKeyMonitor
// clears the held flag. The knob is rendered again because its symbol is fainter when inactive.
void VXSwitchButton::setActive(bool active)
{
    m_isActive = active;
    setNeedsDisplay();
    updateKeyMonitor();
    updateSwitchLayer();
}

// The preferred size depends on both labels, so the layout must be told as well.
void VXSwitchButton::setOffText(const QString &text)
{
    m_offText = text;
    setNeedsDisplay();
    updateGeometry();
}

void VXSwitchButton::setOnText(const QString &text)
{
    m_onText = text;
    setNeedsDisplay();
    updateGeometry();
}

void VXSwitchButton::setShortCut(const QString &shortCut)
{
    m_shortCut = shortCut;
    updateKeyMonitor();
    updateSwitchLayer();
}

void VXSwitchButton::toggleSwitch()
{
    setStoredState(!m_isOn);
}

// Flipping one of the two flags behind isOn() always flips its result, so with the early return
// each signal reports a real change. Receivers find the knob already in its new place.
void VXSwitchButton::setStoredState(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    placeKnob();
    emit isOnChanged(isOn());
}

// Leaves the stored state alone: with on stored, holding the key reports off and releasing it
// reports on again.
void VXSwitchButton::setKeyDown(bool down)
{
    if (down == m_keyDown)
        return;
    m_keyDown = down;
    placeKnob();
    emit isOnChanged(isOn());
}

// A rim of 1 is left on every side: a horizontal 60×18 switch has 58×16 inside and halves of
// 29×16.
QSizeF VXSwitchButton::halfSize() const
{
    const QRectF r = bounds().adjusted(1, 1, -1, -1);
    return m_horizontal ? QSizeF(r.width() / 2, r.height()) : QSizeF(r.width(), r.height() / 2);
}

// The on half is the right one, or the upper one of a vertical switch.
QRectF VXSwitchButton::offHalf() const
{
    const QRectF r = bounds().adjusted(1, 1, -1, -1);
    const QSizeF half = halfSize();
    return m_horizontal ? QRectF(r.topLeft(), half) : QRectF(QPointF(r.left(), r.top() + half.height()), half);
}

QRectF VXSwitchButton::onHalf() const
{
    const QRectF r = bounds().adjusted(1, 1, -1, -1);
    const QSizeF half = halfSize();
    return m_horizontal ? QRectF(QPointF(r.left() + half.width(), r.top()), half) : QRectF(r.topLeft(), half);
}

QRectF VXSwitchButton::knobFrame() const
{
    // The knob covers the label of the state not shown.
    return isOn() ? offHalf() : onHalf();
}

void VXSwitchButton::placeKnob()
{
    m_switchLayer->setFrame(knobFrame());
}

// With a half smaller than 1 nothing is rendered and m_firstUpdate stays as it was, so a switch
// not yet laid out gets its knob at a later drawing.
void VXSwitchButton::updateSwitchLayer()
{
    const QSizeF half = halfSize();
    if (std::min(half.width(), half.height()) < 1)
        return;
    m_firstUpdate = true;
    const double scale = 2;
    QImage knob((half * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    knob.setDevicePixelRatio(scale);
    knob.fill(Qt::transparent);
    QPainter painter(&knob);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::round(half.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(), half), radius, radius);
    painter.fillPath(shape, m_secondaryColor);
    // Any text is drawn, even one that shortcutModifier does not know and that therefore has no
    // key.
    if (!m_shortCut.isEmpty()) {
        const QColor symbol = m_isActive ? m_primaryColor : QColor::fromRgbF(0, 0, 0, 0.1f);
        drawLabel(painter, m_shortCut, QRectF(QPointF(), half), systemFont(half.height() / 1.25), symbol);
    }
    // Painting ends before the picture is handed over, as copying a QImage still being painted on
    // makes a deep copy.
    painter.end();
    m_switchLayer->setContents(knob);
}

std::optional<Qt::KeyboardModifier> VXSwitchButton::shortcutModifier() const
{
    // The command key is the Super (Meta) key here, which sits in its place on the keyboard.
    if (m_shortCut == QStringLiteral("⌘"))
        return Qt::MetaModifier;
    if (m_shortCut == QStringLiteral("⌥"))
        return Qt::AltModifier;
    if (m_shortCut == QStringLiteral("ctrl"))
        return Qt::ControlModifier;
    return std::nullopt;
}

void VXSwitchButton::updateKeyMonitor()
{
    // The handler captures this, so the monitor is held as a member and goes with the switch.
    m_keyMonitor.reset();
    bool held = false;
    const std::optional<Qt::KeyboardModifier> modifier = m_isActive ? shortcutModifier() : std::nullopt;
    if (modifier) {
        // The modifier state is read from the key events themselves: the desktop's live keyboard
        // state is not available everywhere (not at all offscreen).
        m_keyMonitor = platform::appkit::EventMonitor::addLocalMonitor(
            {QEvent::KeyPress, QEvent::KeyRelease}, [this, modifier](QEvent *event) {
                if (m_isActive && m_enabled)
                    setKeyDown(isModifierHeld(*static_cast<QKeyEvent *>(event), *modifier));
            });
        // The key may already be down when the shortcut is set or the switch becomes active, with
        // no press to come, so the state is asked for once.
        held = QGuiApplication::queryKeyboardModifiers().testFlag(*modifier);
    }
    // Runs without a modifier too, which clears a held state left by the former shortcut.
    setKeyDown(m_isActive && m_enabled && held);
}

// Both halves get the room of the wider label, measured in a box too large to limit it. A widest
// label of 20 gives 58×18, or 29×36 for a vertical switch.
QSizeF VXSwitchButton::intrinsicContentSize() const
{
    const QFontMetricsF metrics(*switchButtonTextAttributes().font);
    const QRectF box(0, 0, 100000, 100000);
    const double widest = std::max(metrics.boundingRect(box, 0, m_onText).width(),
                                   metrics.boundingRect(box, 0, m_offText).width());
    return m_horizontal ? QSizeF(2 * widest + 18, 18) : QSizeF(widest + 9, 36);
}

void VXSwitchButton::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    // A vertical switch stacks its halves, so its height is divided by twice as much: heights of
    // 18 horizontal and 36 vertical both give a radius of 9 and a font size of 10.
    const double radius = m_horizontal ? std::round(h / 2) : std::round(h / 4);
    QPainterPath pill;
    pill.addRoundedRect(bounds(), radius, radius);
    painter.fillPath(pill, m_enabled ? m_primaryColor : m_deactiveColor);
    if (halfSize().width() > 0) {
        const QFont font = systemFont(m_horizontal ? h / 1.8 : h / 3.6);
        drawLabel(painter, m_offText, offHalf(), font, m_secondaryColor);
        drawLabel(painter, m_onText, onHalf(), font, m_secondaryColor);
    }
    // Once a knob picture exists, drawing leaves the layer alone, and resizing and the setters
    // renew it.
    if (!m_firstUpdate) {
        placeKnob();
        updateSwitchLayer();
    }
}

void VXSwitchButton::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // A new size gives the knob a new place and picture.
    if (m_firstUpdate) {
        placeKnob();
        updateSwitchLayer();
    }
}

void VXSwitchButton::mouseDown(const platform::appkit::Event &) {}

void VXSwitchButton::mouseUp(const platform::appkit::Event &event)
{
    // The second release of a double click has a count of 2 and is ignored, so a double click
    // toggles once.
    if (m_enabled && event.clickCount == 1)
        toggleSwitch();
}

}  // namespace Tessarine
