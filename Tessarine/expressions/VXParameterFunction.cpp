/*
 * Builds the variable set first and parses the formula against it, so an instance exists only once
 * its formula has parsed, and it holds the very set that its expression was parsed with.
 */
#include "Tessarine/expressions/VXParameterFunction.h"

#include "Tessarine/expressions/VXExpressionParser.h"
#include "platform/foundation/Log.h"

namespace Tessarine {

using platform::foundation::Log;

VXParameterFunction::VXParameterFunction(std::shared_ptr<VXAutoVariableSet> variableSet,
                                         const VXParameterFunctionDescription& settings, VXExpressionPointer expression)
    : m_variableSet(std::move(variableSet)), m_name(settings.name), m_expressionString(settings.expressionString),
      m_expression(std::move(expression))
{
}

std::shared_ptr<VXParameterFunction> VXParameterFunction::make(const VXParameterFunctionDescription& settings,
                                                               const QStringList& proxies,
                                                               std::shared_ptr<VXVariableSet> parentVariableSet)
{
    auto variableSet = VXAutoVariableSet::make(settings.variableDescriptions, proxies, std::move(parentVariableSet));
    try {
        // The parser gets the set without std::move because the constructor call below still needs
        // it.
        VXExpressionPointer expression = VXExpressionParser(settings.expressionString, variableSet).expression();
        // The constructor is private and so out of reach of std::make_shared, hence the plain new.
        return std::shared_ptr<VXParameterFunction>(
            new VXParameterFunction(std::move(variableSet), settings, std::move(expression)));
    } catch (const VXExpressionParseError&) {
        Log::warning(QStringLiteral("Could not initialize Function with ") + settings.name);
        return nullptr;
    }
}

} // namespace Tessarine
