/*
 * Tracks the mouse in one state value and picks the button's scale and colours. Mouse handlers
 * change the state through setMouseState, which also refreshes the transform. Clicks come from one
 * of two routes: with m_repeating above zero from mouseDown and then the timer, otherwise from
 * mouseUp.
 */
#include "Tessarine/controls/VXSimpleResizableButton.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QGuiApplication>

namespace Tessarine {

VXSimpleResizableButton::VXSimpleResizableButton(QWidget *parent) : VXLayerButton(parent)
{
    // Called here because a virtual call made by the base constructor would not yet reach this
    // class's scaleFactor.
    updateTransform();
}

VXSimpleResizableButton::~VXSimpleResizableButton()
{
    // The timer's callback holds this object's address, so the timer has to be stopped before the
    // object goes.
    stopRepeating();
}

QColor VXSimpleResizableButton::systemColor(const QString &name) const
{
    return platform::imaging::toQColor(
        platform::appkit::SystemColors::named(name, platform::appkit::ViewAppearance::effective(*this)));
}

QColor VXSimpleResizableButton::contentColor() const
{
    // The disabled state comes first, so a custom colour shows only on an enabled button.
    if (!isEnabled())
        return systemColor(isBordered() ? QStringLiteral("controlColor") : QStringLiteral("disabledControlTextColor"));
    if (color().isValid())
        return color();
    return isBordered() ? systemColor(QStringLiteral("controlColor")) : platform::imaging::toQColor(NSColorExtension::defaultAccent());
}

QColor VXSimpleResizableButton::fillColor() const
{
    // An invalid colour stands for no fill.
    if (!isBordered())
        return {};
    if (isEnabled() && backgroundColor().isValid())
        return backgroundColor();
    return systemColor(QStringLiteral("controlBackgroundColor"));
}

double VXSimpleResizableButton::scaleFactor() const
{
    if (!isEnabled())
        return normalScale;
    // A press outranks the hover, so a button held down stays small even when the pointer leaves
    // it.
    if (m_mouseState == DownState::down || m_mouseState == DownState::repeating)
        return pressedScale;
    return pointerInside() || simulateHovered() ? hoveredScale : normalScale;
}

void VXSimpleResizableButton::setMouseState(DownState state)
{
    // The state is stored first, so a scale read during the update already belongs to the new
    // state.
    m_mouseState = state;
    updateTransform();
}

void VXSimpleResizableButton::mouseDown(const platform::appkit::Event &)
{
    setMouseState(DownState::down);
    if (m_repeating <= 0)
        return;
    performClick();
    // A timer left from an earlier press is ended before the new one starts, so two never click
    // side by side. With m_repeating at 0.5 the clicks come at 0, 0.5, 1.0 seconds and so on.
    stopRepeating();
    m_repeatingTimer = platform::foundation::Timer::schedule(
        m_repeating, true, [this](platform::foundation::Timer &) { repeatWhileDown(); }, this);
}

void VXSimpleResizableButton::repeatWhileDown()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        // The release went elsewhere; stop rather than click for ever.
        platform::foundation::Log::warning(QStringLiteral("Mouse up ignored"));
        stopRepeating();
        return;
    }
    setMouseState(DownState::repeating);
    performClick();
}

void VXSimpleResizableButton::stopRepeating()
{
    if (m_repeatingTimer)
        m_repeatingTimer->invalidate();
    m_repeatingTimer.reset();
}

void VXSimpleResizableButton::mouseUp(const platform::appkit::Event &event)
{
    setMouseState(pointerInside() ? DownState::hovering : DownState::none);
    stopRepeating();
    // In repeating mode the press has already clicked, so the release must not add another click.
    if (event.clickCount >= 1 && m_repeating <= 0)
        performClick();
}

void VXSimpleResizableButton::mouseEntered(const platform::appkit::Event &event)
{
    VXLayerButton::mouseEntered(event);
    // Coming back with the button still held keeps the pressed state; only an idle button turns to
    // hovering.
    if (m_mouseState == DownState::none)
        setMouseState(DownState::hovering);
}

void VXSimpleResizableButton::mouseExited(const platform::appkit::Event &event)
{
    VXLayerButton::mouseExited(event);
    if (m_mouseState == DownState::hovering)
        setMouseState(DownState::none);
}

}  // namespace Tessarine
