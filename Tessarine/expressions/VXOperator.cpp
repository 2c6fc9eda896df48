#include "Tessarine/expressions/VXOperator.h"

#include "Tessarine/expressions/VXExpressionTables.h"

#include <typeindex>

namespace Tessarine {

bool VXOperator::initialiseNode(VXExpressionList parameters, qsizetype)
{
    QString symbol = QStringLiteral("unknownOperator");
    for (const auto& [key, entry] : kVXOperatorTable()) {
        if (entry.nodeClass == std::type_index(typeid(*this))) {
            symbol = key;
            m_operatorPriority = entry.priority;
            break;
        }
    }
    return initialise(std::move(parameters), 2, symbol);
}

QString VXOperator::stringDescription() const
{
    const auto operandText = [this](const VXExpressionPointer& operand, bool bracketEqualPriority) {
        const auto* inner = dynamic_cast<const VXOperator*>(operand.get());
        const bool bracketed = inner
            && (inner->operatorPriority() < m_operatorPriority
                || (bracketEqualPriority && inner->operatorPriority() == m_operatorPriority));
        const QString text = operand->stringDescription();
        return bracketed ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    };
    const VXExpressionList& operands = parameters();
    if (operands.size() < 2)
        return VXFunction::stringDescription();
    return operandText(operands.at(0), false) + QLatin1Char(' ') + functionName() + QLatin1Char(' ')
        + operandText(operands.at(1), true);
}

} // namespace Tessarine
