/*
 * Applies std::sin to one parameter, so 0 gives 0, and an infinite parameter gives NaN rather than
 * a number.
 */
#include "Tessarine/expressions/VXSinFunction.h"

#include <cmath>

namespace Tessarine {

std::shared_ptr<VXSinFunction> VXSinFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXSinFunction, parameters, 1);
}

double VXSinFunction::value()
{
    return valueIfParameters(1, [this] {
        return std::sin(parameterValue(0));
    });
}

} // namespace Tessarine
