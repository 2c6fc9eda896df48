#include "platform/appkit/Control.h"

#include "platform/appkit/ResponderChain.h"

namespace platform::appkit {

Control::Control(QWidget *parent)
    : View(parent)
{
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
