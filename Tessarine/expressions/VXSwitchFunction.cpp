/*
 * Chooses between two parameters by the sign of the first: 0.5, 7, 9 gives 7, and -1, 7, 9 gives
 * 9.
 */
#include "Tessarine/expressions/VXSwitchFunction.h"


namespace Tessarine {

std::shared_ptr<VXSwitchFunction> VXSwitchFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXSwitchFunction, parameters, 3);
}

double VXSwitchFunction::value()
{
    return valueIfParameters(3, [this] {
        return parameterValue(0) > 0 ? parameterValue(1) : parameterValue(2);
    });
}

} // namespace Tessarine
