#include "Tessarine/expressions/VXMultiplyFunction.h"

namespace Tessarine {

std::shared_ptr<VXMultiplyFunction> VXMultiplyFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXMultiplyFunction, parameters, 2);
}

double VXMultiplyFunction::value()
{
    return valueIfParameters(2, [this] {
        return parameterValue(0) * parameterValue(1);
    });
}

} // namespace Tessarine
