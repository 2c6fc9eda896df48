/*
 * Divides two operands, replacing the quotient with 1.0 when the divisor is zero.
 */
#include "Tessarine/expressions/VXDivideFunction.h"

#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/Log.h"

using platform::foundation::Log;

namespace Tessarine {

std::shared_ptr<VXDivideFunction> VXDivideFunction::make(const VXExpressionList& parameters)
{
    return adopt(new VXDivideFunction, parameters, 2);
}

double VXDivideFunction::value()
{
    return valueIfParameters(2, [this] {
        const double dividend = parameterValue(0);
        const double divisor = parameterValue(1);
        // Only an exact zero counts, and -0.0 compares equal to it; 5.0 over 1e-300 is still
        // divided and gives 5e300.
        if (divisor == 0.0) {
            Log::warning(QStringLiteral("Trying to divide ") + numberText(dividend) + QStringLiteral(" by 0.0"));
            return 1.0;
        }
        return dividend / divisor;
    });
}

} // namespace Tessarine
