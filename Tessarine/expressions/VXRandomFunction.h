#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// random(limit): a uniformly drawn number between 0 and limit, both included. The number stays
// until the limit reports a change, then the next read draws anew.
class VXRandomFunction final : public VXFunction {
public:
    // None (and a log line) unless given exactly 1 parameter.
    static std::shared_ptr<VXRandomFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXRandomFunction"); }

private:
    VXRandomFunction() = default;
};

} // namespace Tessarine
