#pragma once

#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableByName.h"

#include <memory>
#include <optional>

namespace Tessarine {

class VXVariableSet;

// The names one variable may use in its own expression text: its limits as "minValue" and
// "maxValue" while they are set, the variables before it in its set, and the set's parents. So a
// text never names the variable itself or a later one, and no cycle can be made from text.
//
// The limited set belongs to its variable and refers back to the variable and to the set weakly:
// the set holds the variable, which holds its limited set. Once the set is gone only the limits
// are found.
class VXLimitedVariableSet : public VXVariableByName {
public:
    VXLimitedVariableSet(const std::shared_ptr<VXVariableSet>& variableSet, const VXVariablePointer& limitVariable);

    std::shared_ptr<VXVariableSet> variableSet() const { return m_variableSet.lock(); }
    VXVariablePointer limitVariable() const { return m_limitVariable.lock(); }

    // Writing a limit replaces its constant variable (none removes it); an expression that named
    // the old one keeps the old value.
    std::optional<double> minValue() const { return m_minValue; }
    void setMinValue(std::optional<double> minValue);
    std::optional<double> maxValue() const { return m_maxValue; }
    void setMaxValue(std::optional<double> maxValue);

    VXVariablePointer operator[](const QString& name) const override;
    // Every variable of the set, the limit variable and those after it included.
    VXVariableList generate() const;
    // Refused with a log line: a limited set only looks into its set.
    void appendVariable(const VXVariablePointer& variable);

    QString description() const override;

private:
    std::weak_ptr<VXVariableSet> m_variableSet;
    std::weak_ptr<VXVariable> m_limitVariable;
    std::optional<double> m_minValue;
    VXVariablePointer m_minValueVariable;
    std::optional<double> m_maxValue;
    VXVariablePointer m_maxValueVariable;
};

} // namespace Tessarine
