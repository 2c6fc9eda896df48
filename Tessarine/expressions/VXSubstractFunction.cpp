/*
 * Takes the second parameter from the first, so their order matters: 5 and 8 give -3.
 */
#include "Tessarine/expressions/VXSubstractFunction.h"

namespace Tessarine {

std::shared_ptr<VXSubstractFunction> VXSubstractFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXSubstractFunction, parameters, 2);
}

double VXSubstractFunction::value()
{
    return valueIfParameters(2, [this] {
        return parameterValue(0) - parameterValue(1);
    });
}

} // namespace Tessarine
