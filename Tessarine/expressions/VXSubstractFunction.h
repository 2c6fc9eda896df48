#pragma once

#include "Tessarine/expressions/VXOperator.h"

namespace Tessarine {

// Subtracts the right operand from the left.
class VXSubstractFunction final : public VXOperator {
public:
    // None (and a log line) unless given exactly 2 parameters.
    static std::shared_ptr<VXSubstractFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXSubstractFunction"); }

private:
    VXSubstractFunction() = default;
};

} // namespace Tessarine
