#include "Tessarine/expressions/VXModuloFunction.h"

#include <cmath>

namespace Tessarine {

std::shared_ptr<VXModuloFunction> VXModuloFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXModuloFunction, parameters, 2);
}

double VXModuloFunction::value()
{
    return valueIfParameters(2, [this] {
        return std::fmod(parameterValue(0), parameterValue(1));
    });
}

} // namespace Tessarine
