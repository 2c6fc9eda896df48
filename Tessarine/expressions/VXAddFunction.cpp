/*
 * Sums two operands, with value() naming the same count that make() passes to adopt before reading
 * them.
 */
#include "Tessarine/expressions/VXAddFunction.h"

namespace Tessarine {

std::shared_ptr<VXAddFunction> VXAddFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXAddFunction, parameters, 2);
}

double VXAddFunction::value()
{
    return valueIfParameters(2, [this] {
        return parameterValue(0) + parameterValue(1);
    });
}

} // namespace Tessarine
