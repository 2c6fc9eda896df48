/*
 * Scales a random draw by one parameter: a draw of 0.25 with a limit of 8 gives 2, and a negative
 * limit gives no positive results.
 */
#include "Tessarine/expressions/VXRandomFunction.h"

#include "Tessarine/foundation/ScalarOperations.h"

namespace Tessarine {

std::shared_ptr<VXRandomFunction> VXRandomFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXRandomFunction, parameters, 1);
}

double VXRandomFunction::value()
{
    return valueIfParameters(1, [this] {
        const double drawn = randomFloat(); // drawn before the limit is read
        return drawn * parameterValue(0);
    });
}

} // namespace Tessarine
