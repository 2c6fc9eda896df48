#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// A function node written between its two operands ("a + b").
class VXOperator : public VXFunction {
public:
    int operatorPriority() const { return m_operatorPriority; }

    // The operands joined by the symbol. An operand is bracketed where the parser would otherwise
    // group it differently: a left operand of lower priority, a right operand of lower or equal
    // priority, so a - (b - c) keeps its brackets and the text parses back to the same tree.
    QString stringDescription() const override;

protected:
    VXOperator() = default;

    // Symbol and priority from the operator table ("unknownOperator" and 20 when the class is
    // not there); always two parameters.
    bool initialiseNode(VXExpressionList parameters, qsizetype numberOfParameters) override;
    QString className() const override { return QStringLiteral("VXOperator"); }

private:
    int m_operatorPriority = 20;
};

} // namespace Tessarine
