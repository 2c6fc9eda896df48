#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// Interpolate(from, to, t): from at t = 0, to at t = 1, extrapolated beyond (t is not clamped).
class VXInterpolateFunction final : public VXFunction {
public:
    // None (and a log line) unless given exactly 3 parameters.
    static std::shared_ptr<VXInterpolateFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXInterpolateFunction"); }

private:
    VXInterpolateFunction() = default;
};

} // namespace Tessarine
