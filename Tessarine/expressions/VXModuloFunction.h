#pragma once

#include "Tessarine/expressions/VXOperator.h"

namespace Tessarine {

// The remainder of the left operand divided by the right, with the sign of the left (5 % 0 is NaN).
class VXModuloFunction final : public VXOperator {
public:
    // None (and a log line) unless given exactly 2 parameters.
    static std::shared_ptr<VXModuloFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXModuloFunction"); }

private:
    VXModuloFunction() = default;
};

} // namespace Tessarine
