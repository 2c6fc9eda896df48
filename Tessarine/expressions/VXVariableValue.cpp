/*
 * Stores a number with its bounds and announces changes: Qt signals for all three properties, and
 * the expression notification for the value alone. Nothing is compared or clamped, so 5 is stored
 * and announced even with bounds 0 and 1.
 */
#include "Tessarine/expressions/VXVariableValue.h"

#include "Tessarine/expressions/ExpressionNumberText.h"
#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/NotificationCenter.h"

namespace Tessarine {

using platform::foundation::NotificationCenter;

VXVariableValue::VXVariableValue(double value) : VXVariableValue(value, 0, 1) {}

VXVariableValue::VXVariableValue(double value, double minValue, double maxValue)
    : m_value(value), m_minValue(minValue), m_maxValue(maxValue)
{
}

void VXVariableValue::setValue(double value)
{
    // Stored before both announcements, so a listener that calls value() reads the new number.
    m_value = value;
    emit valueChanged(value);
    NotificationCenter::defaultCenter().post(kVXExpressionDidChangeNotification, expressionIdentity(this));
}

void VXVariableValue::setMinValue(double minValue)
{
    m_minValue = minValue;
    emit minValueChanged(minValue);
}

void VXVariableValue::setMaxValue(double maxValue)
{
    m_maxValue = maxValue;
    emit maxValueChanged(maxValue);
}

QString VXVariableValue::stringDescription() const
{
    return expressionLanguageText(m_value);
}

QString VXVariableValue::description() const
{
    return QStringLiteral("Variable: ") + numberText(m_value);
}

} // namespace Tessarine
