#pragma once

#include "Tessarine/expressions/VXAutoVariableSet.h"
#include "Tessarine/expressions/VXParameterFunctionDescription.h"

namespace Tessarine {

// A parameter function applied to a set: its formula parsed against an automatic set whose
// parent is that set, so the formula's own variables are made there and its proxies name the
// set's variables. A variable uses it by taking its expression.
class VXParameterFunction {
public:
    // None (and a log line) when the formula does not parse.
    static std::shared_ptr<VXParameterFunction> make(const VXParameterFunctionDescription& settings,
                                                     const QStringList& proxies,
                                                     std::shared_ptr<VXVariableSet> parentVariableSet);

    const std::shared_ptr<VXAutoVariableSet>& variableSet() const { return m_variableSet; }
    const QString& name() const { return m_name; }
    const QString& expressionString() const { return m_expressionString; }
    const VXExpressionPointer& expression() const { return m_expression; }

private:
    VXParameterFunction(std::shared_ptr<VXAutoVariableSet> variableSet, const VXParameterFunctionDescription& settings,
                        VXExpressionPointer expression);

    const std::shared_ptr<VXAutoVariableSet> m_variableSet;
    const QString m_name;
    const QString m_expressionString;
    const VXExpressionPointer m_expression;
};

} // namespace Tessarine
