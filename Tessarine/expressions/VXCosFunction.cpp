/*
 * Takes the cosine of one parameter, read afresh at each call of value() once the parameter count
 * has been checked.
 */
#include "Tessarine/expressions/VXCosFunction.h"

#include <cmath>

namespace Tessarine {

std::shared_ptr<VXCosFunction> VXCosFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXCosFunction, parameters, 1);
}

double VXCosFunction::value()
{
    return valueIfParameters(1, [this] {
        return std::cos(parameterValue(0));
    });
}

} // namespace Tessarine
