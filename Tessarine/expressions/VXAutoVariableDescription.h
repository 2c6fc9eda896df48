#pragma once

#include "Tessarine/expressions/VXExpression.h"

namespace Tessarine {

// The default of one variable an automatic set makes on first lookup: a constant, or a value
// record with bounds that editors can drive.
class VXAutoVariableDescription {
public:
    enum class Kind { constant, variable };

    static VXAutoVariableDescription constant(double value);
    static VXAutoVariableDescription variable(double value, double minValue, double maxValue);

    Kind kind() const { return m_kind; }
    double value() const { return m_value; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }

    // A fresh node of the described kind.
    VXExpressionPointer makeExpression() const;

    bool operator==(const VXAutoVariableDescription&) const = default;

private:
    VXAutoVariableDescription(Kind kind, double value, double minValue, double maxValue);

    Kind m_kind;
    double m_value;
    double m_minValue;
    double m_maxValue;
};

} // namespace Tessarine
