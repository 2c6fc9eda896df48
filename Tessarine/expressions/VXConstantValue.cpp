/*
 * Holds a fixed number and writes it in two ways, one for the parser and one for logs. For 0.00001
 * the first gives "0.00001" and the second "Constant: 1e-05".
 */
#include "Tessarine/expressions/VXConstantValue.h"

#include "Tessarine/expressions/ExpressionNumberText.h"
#include "Tessarine/foundation/ScalarOperations.h"

namespace Tessarine {

QString VXConstantValue::stringDescription() const
{
    return expressionLanguageText(m_value);
}

QString VXConstantValue::description() const
{
    return QStringLiteral("Constant: ") + numberText(m_value);
}

// Built on the first call and then shared; callers may hold the same node because its value cannot
// change.
const std::shared_ptr<VXConstantValue>& kVXZeroValue()
{
    static const auto constant = std::make_shared<VXConstantValue>(0.0);
    return constant;
}

const std::shared_ptr<VXConstantValue>& kVXOneValue()
{
    static const auto constant = std::make_shared<VXConstantValue>(1.0);
    return constant;
}

const std::shared_ptr<VXConstantValue>& kVXPiValue()
{
    static const auto constant = std::make_shared<VXConstantValue>(3.141592653589793);
    return constant;
}

} // namespace Tessarine
