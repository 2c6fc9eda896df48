#pragma once

#include "Tessarine/expressions/VXExpression.h"

namespace Tessarine {

// A number fixed at creation. It never changes, so it never posts a change.
class VXConstantValue : public VXExpression {
public:
    explicit VXConstantValue(double value) : m_value(value) {}

    double value() override { return m_value; }
    QString stringDescription() const override;
    // "Constant: " and the value, e.g. "Constant: 1.0".
    QString description() const override;

private:
    const double m_value;
};

// Shared constants for code; the expression language has no names for them.
const std::shared_ptr<VXConstantValue>& kVXZeroValue();
const std::shared_ptr<VXConstantValue>& kVXOneValue();
const std::shared_ptr<VXConstantValue>& kVXPiValue();

} // namespace Tessarine
