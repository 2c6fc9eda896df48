#pragma once

#include "Tessarine/expressions/VXFunction.h"

namespace Tessarine {

// switch(condition, whenPositive, otherwise): reads only the branch it chooses; a condition of 0
// or NaN chooses the last parameter.
class VXSwitchFunction final : public VXFunction {
public:
    // None (and a log line) unless given exactly 3 parameters.
    static std::shared_ptr<VXSwitchFunction> make(const VXExpressionList& parameters);

    double value() override;

protected:
    QString className() const override { return QStringLiteral("VXSwitchFunction"); }

private:
    VXSwitchFunction() = default;
};

} // namespace Tessarine
