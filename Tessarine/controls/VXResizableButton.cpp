#include "Tessarine/controls/VXResizableButton.h"

namespace Tessarine {

VXResizableButton::VXResizableButton(QWidget *parent)
    : VXPaletteControl(parent, [this] { updateColors(); })
{
    updateTransform();
    m_frame.observe();
}

void VXResizableButton::setUseSecondaryAccent(bool use)
{
    m_useSecondaryAccent = use;
    updateBackgroundColor();
}

QColor VXResizableButton::contentColor() const
{
    if (!isEnabled())
        return m_frame.color(isBordered() ? QStringLiteral("disabledControlText") : QStringLiteral("disabledControlUI"));
    if (color().isValid())
        return color();
    return m_frame.color(isBordered() ? QStringLiteral("control") : QStringLiteral("controlAccent"));
}

QColor VXResizableButton::fillColor() const
{
    if (!isBordered())
        return {};
    if (!isEnabled())
        return m_frame.color(QStringLiteral("disabledControlUI"));
    if (backgroundColor().isValid())
        return backgroundColor();
    return m_frame.color(m_useSecondaryAccent ? QStringLiteral("secondaryUIAccent") : QStringLiteral("controlAccent"));
}

double VXResizableButton::scaleFactor() const
{
    if (!isEnabled())
        return normalScale;
    if (m_down)
        return pressedScale;
    if (m_hovered || simulateHovered())
        return hoveredScale;
    return normalScale;
}

void VXResizableButton::updateTrackingAreas()
{
    m_hovered = pointerInside();
    updateTransform();
    VXLayerButton::updateTrackingAreas();
}

void VXResizableButton::mouseDown(const platform::appkit::Event &)
{
    m_down = true;
    updateTransform();
}

void VXResizableButton::mouseUp(const platform::appkit::Event &event)
{
    m_down = false;
    updateTransform();
    // Where the pointer is at release is not asked: a press dragged out and released still clicks.
    if (event.clickCount >= 1)
        performClick();
}

void VXResizableButton::mouseEntered(const platform::appkit::Event &event)
{
    VXLayerButton::mouseEntered(event);
    m_hovered = true;
    updateTransform();
}

void VXResizableButton::mouseExited(const platform::appkit::Event &event)
{
    VXLayerButton::mouseExited(event);
    m_hovered = false;
    updateTransform();
}

}  // namespace Tessarine
