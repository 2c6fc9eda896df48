/*
 * Supplies the built-in formula list, which is built on the first call and then handed out by
 * reference to every caller.
 */
#include "Tessarine/expressions/VXParameterFunctionDescription.h"

namespace Tessarine {

const QList<VXParameterFunctionDescription>& kVXBaseParameterFunctions()
{
    static const QList<VXParameterFunctionDescription> functions{
        {QStringLiteral("Linear"), QStringLiteral("proxy1*factor"),
         {{QStringLiteral("factor"), VXAutoVariableDescription::variable(100.0, 1.0, 200.0)}}},
    };
    return functions;
}

} // namespace Tessarine
