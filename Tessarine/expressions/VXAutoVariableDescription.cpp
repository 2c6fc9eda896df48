/*
 * Describes a variable's default as plain data and turns it into a node on request, so one
 * description can serve many sets without their sharing a node.
 */
#include "Tessarine/expressions/VXAutoVariableDescription.h"

#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXVariableValue.h"

namespace Tessarine {

VXAutoVariableDescription::VXAutoVariableDescription(Kind kind, double value, double minValue, double maxValue)
    : m_kind(kind), m_value(value), m_minValue(minValue), m_maxValue(maxValue)
{
}

VXAutoVariableDescription VXAutoVariableDescription::constant(double value)
{
    // The bounds repeat the value, so two constants compare equal whenever their values do.
    return VXAutoVariableDescription(Kind::constant, value, value, value);
}

VXAutoVariableDescription VXAutoVariableDescription::variable(double value, double minValue, double maxValue)
{
    return VXAutoVariableDescription(Kind::variable, value, minValue, maxValue);
}

VXExpressionPointer VXAutoVariableDescription::makeExpression() const
{
    // Only the variable kind passes its bounds on.
    if (m_kind == Kind::constant)
        return std::make_shared<VXConstantValue>(m_value);
    return std::make_shared<VXVariableValue>(m_value, m_minValue, m_maxValue);
}

} // namespace Tessarine
