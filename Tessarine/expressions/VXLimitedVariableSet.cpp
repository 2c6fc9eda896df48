#include "Tessarine/expressions/VXLimitedVariableSet.h"

#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/foundation/Log.h"

namespace Tessarine {

namespace {

VXVariablePointer limitVariableFor(const QString& name, std::optional<double> limit)
{
    return limit ? std::make_shared<VXVariable>(name, std::make_shared<VXConstantValue>(*limit)) : nullptr;
}

// The same variable, also once it is gone: weak references compare by their owner.
bool isSame(const std::weak_ptr<VXVariable>& limit, const VXVariablePointer& variable)
{
    return !limit.owner_before(variable) && !variable.owner_before(limit);
}

} // namespace

VXLimitedVariableSet::VXLimitedVariableSet(const std::shared_ptr<VXVariableSet>& variableSet,
                                           const VXVariablePointer& limitVariable)
    : m_variableSet(variableSet), m_limitVariable(limitVariable)
{
}

void VXLimitedVariableSet::setMinValue(std::optional<double> minValue)
{
    m_minValue = minValue;
    m_minValueVariable = limitVariableFor(QStringLiteral("minValue"), minValue);
}

void VXLimitedVariableSet::setMaxValue(std::optional<double> maxValue)
{
    m_maxValue = maxValue;
    m_maxValueVariable = limitVariableFor(QStringLiteral("maxValue"), maxValue);
}

VXVariablePointer VXLimitedVariableSet::operator[](const QString& name) const
{
    if (m_minValueVariable && name == QStringLiteral("minValue"))
        return m_minValueVariable;
    if (m_maxValueVariable && name == QStringLiteral("maxValue"))
        return m_maxValueVariable;
    const std::shared_ptr<VXVariableSet> set = m_variableSet.lock();
    if (!set)
        return nullptr;
    for (const auto& variable : set->variables()) {
        if (isSame(m_limitVariable, variable))
            break;
        if (variable->hasName(name))
            return variable;
    }
    const auto& parent = set->parentVariablesSet();
    return parent ? (*parent)[name] : nullptr;
}

VXVariableList VXLimitedVariableSet::generate() const
{
    const std::shared_ptr<VXVariableSet> set = m_variableSet.lock();
    return set ? set->variables() : VXVariableList();
}

void VXLimitedVariableSet::appendVariable(const VXVariablePointer&)
{
    platform::foundation::Log::warning(QStringLiteral("Trying to add Variable to Limited Set not permitted"));
}

QString VXLimitedVariableSet::description() const
{
    const std::shared_ptr<VXVariableSet> set = m_variableSet.lock();
    return set ? set->description() : QString();
}

} // namespace Tessarine
