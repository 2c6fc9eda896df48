#include "platform/appkit/Control.h"

#include "platform/appkit/ResponderChain.h"

namespace platform::appkit {

Control::Control(QWidget *parent)
    : View(parent)
{
    setShowsFocusRing(true);
}

void Control::setControlSize(ControlSize size)
{
    if (size == m_controlSize)
        return;
    m_controlSize = size;
    updateGeometry();
    setNeedsDisplay();
}

QFont Control::controlFont() const
{
    QFont scaled = font();
    const double points = scaled.pointSizeF() > 0 ? scaled.pointSizeF() : 10.0;
    switch (m_controlSize) {
    case ControlSize::Regular: return scaled;
    case ControlSize::Small: scaled.setPointSizeF(points * 11.0 / 13.0); break;
    case ControlSize::Mini: scaled.setPointSizeF(points * 9.0 / 13.0); break;
    case ControlSize::Large: scaled.setPointSizeF(points * 15.0 / 13.0); break;
    }
    return scaled;
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Control::setObjectValue(const QVariant &value)
{
    if (value == m_value && value.typeId() == m_value.typeId())
        return;
    m_value = value;
    setNeedsDisplay();
    emit objectValueChanged(m_value);
}

bool Control::sendAction()
{
    if (m_action.isEmpty())
        return false;
    if (m_target)
        return ResponderChain::sendAction(m_action, m_target, this);
    return ResponderChain::sendActionFrom(this, m_action, this);
}

void Control::userChangedValue(const QVariant &value, bool finished)
{
    setObjectValue(value);
    if (finished || m_continuous)
        sendAction();
}

}  // namespace platform::appkit
