#pragma once

#include "Tessarine/expressions/VXOperator.h"

namespace Tessarine {

// Adds its operands.
class VXAddFunction final : public VXOperator {
public:
    // None (and a log line) unless given exactly 2 parameters.
    static std::shared_ptr<VXAddFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXAddFunction"); }

private:
    VXAddFunction() = default;
};

} // namespace Tessarine
