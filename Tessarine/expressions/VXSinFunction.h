#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// The sine of its parameter in radians.
class VXSinFunction final : public VXFunction {
public:
    // None (and a log line) unless given exactly 1 parameter.
    static std::shared_ptr<VXSinFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXSinFunction"); }

private:
    VXSinFunction() = default;
};

} // namespace Tessarine
