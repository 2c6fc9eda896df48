/*
 * Turns a press, the drags after it and the release into actions, leaving the state and both
 * distances for the target to read while it handles each one. Distances are measured from the
 * press point, not from the previous event, so rounding errors do not build up.
 */
#include "library/controls/VXDragButton.h"

#include "platform/appkit/InterfaceLoader.h"

#include <cmath>

VXDragButton::VXDragButton(QWidget *parent)
    : VXButton(parent)
{
    setName(QStringLiteral("Grab"));
}

void VXDragButton::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXDragButton")))
        platform::appkit::InterfaceLoader::registerClass<VXDragButton>(QStringLiteral("VXDragButton"));
}

void VXDragButton::mouseDown(const platform::appkit::Event &event)
{
    m_dragState = pressed;
    // Window coordinates are y down; the distances are reported y up.
    m_startPoint = event.locationInWindow;
    m_lastDragDistance = QSizeF(0, 0);
    m_fullDragDistance = QSizeF(0, 0);
    Control::sendAction();
}

void VXDragButton::mouseDragged(const platform::appkit::Event &event)
{
    // A move with the button held starts nothing unless the press was this handle's own.
    if (m_dragState == released)
        return;
    m_dragState = dragging;
    const QSizeF full(std::round(event.locationInWindow.x() - m_startPoint.x()),
                      std::round(m_startPoint.y() - event.locationInWindow.y()));
    // The difference of two rounded totals: pointer offsets of 0.4, 0.8 and 1.2 give totals 0, 1
    // and 1, hence steps 0, 1 and 0.
    m_lastDragDistance = full - m_fullDragDistance;
    m_fullDragDistance = full;
    Control::sendAction();
}

void VXDragButton::mouseUp(const platform::appkit::Event &)
{
    if (m_dragState == released)
        return;
    // The full distance is kept, so the release action can still read it.
    m_lastDragDistance = QSizeF(0, 0);
    m_dragState = released;
    Control::sendAction();
}
