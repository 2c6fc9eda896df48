#pragma once

#include "Tessarine/expressions/VXOperator.h"

namespace Tessarine {

// Divides the left operand by the right. A division by zero (of either sign) is logged and gives
// 1.0, so that a divisor that passes through zero does not blow a picture up.
class VXDivideFunction final : public VXOperator {
public:
    // None (and a log line) unless given exactly 2 parameters.
    static std::shared_ptr<VXDivideFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXDivideFunction"); }

private:
    VXDivideFunction() = default;
};

} // namespace Tessarine
