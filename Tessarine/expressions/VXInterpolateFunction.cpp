#include "Tessarine/expressions/VXInterpolateFunction.h"

namespace Tessarine {

std::shared_ptr<VXInterpolateFunction> VXInterpolateFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXInterpolateFunction, parameters, 3);
}

double VXInterpolateFunction::value()
{
    return valueIfParameters(3, [this] {
        const double from = parameterValue(0);
        const double to = parameterValue(1);
        const double t = parameterValue(2);
        return to * t + from * (1 - t);
    });
}

} // namespace Tessarine
