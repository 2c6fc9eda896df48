#pragma once

#include "Tessarine/expressions/VXOperator.h"

namespace Tessarine {

// Multiplies its operands.
class VXMultiplyFunction final : public VXOperator {
public:
    // None (and a log line) unless given exactly 2 parameters.
    static std::shared_ptr<VXMultiplyFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXMultiplyFunction"); }

private:
    VXMultiplyFunction() = default;
};

} // namespace Tessarine
