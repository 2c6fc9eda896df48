#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// The cosine of its parameter in radians.
class VXCosFunction final : public VXFunction {
public:
    // None (and a log line) unless given exactly 1 parameter.
    static std::shared_ptr<VXCosFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXCosFunction"); }

private:
    VXCosFunction() = default;
};

} // namespace Tessarine
