/*
 * Keeps variables in order, resolves names in its own list and then up the parent chain, and
 * relays changes to observers. The ways of adding all end in appendVariable, which stores the
 * variable, gives it this set for lookups if it has none, announces it and subscribes to its
 * changes. Text is parsed against the set as it stands, so an entry's position decides which names
 * it can use. Removal and destruction end the subscriptions through their stored tokens.
 */
#include "Tessarine/expressions/VXVariableSet.h"

#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"

namespace Tessarine {

using platform::foundation::NotificationCenter;

VXVariableSet::VXVariableSet(std::shared_ptr<VXVariableSet> parentSet) : m_parentVariablesSet(std::move(parentSet)) {}

VXVariableSet::~VXVariableSet()
{
    for (const auto& observation : std::as_const(m_observations))
        NotificationCenter::defaultCenter().removeObserver(observation.second);
}

std::shared_ptr<VXVariableSet> VXVariableSet::make(std::shared_ptr<VXVariableSet> parentSet)
{
    // The constructor is protected, which std::make_shared cannot reach. Ownership by a shared_ptr
    // must exist before the first append, since appendVariable calls shared_from_this.
    return std::shared_ptr<VXVariableSet>(new VXVariableSet(std::move(parentSet)));
}

std::shared_ptr<VXVariableSet> VXVariableSet::make(const VXVariableList& variables)
{
    auto set = make();
    for (const auto& variable : variables)
        set->appendVariable(variable);
    return set;
}

std::shared_ptr<VXVariableSet> VXVariableSet::fromDescription(const QVariantMap& description,
                                                              std::shared_ptr<VXVariableSet> parentSet)
{
    auto set = make(std::move(parentSet));
    const QVariant entries = description.value(kKVariableSetVariablesSaveKey);
    if (entries.typeId() != QMetaType::QVariantList)
        return set;
    for (const QVariant& entry : entries.toList()) {
        // Each element sees only the variables loaded before it (and the parents).
        if (VXVariablePointer variable = VXVariable::fromDescription(entry.toMap(), set))
            set->appendVariable(variable);
    }
    return set;
}

const std::shared_ptr<VXVariableSet>& VXVariableSet::empty()
{
    // Made on the first call and shared by all callers, so a variable added here would appear in
    // each lookup that falls back to it.
    static const std::shared_ptr<VXVariableSet> set = make();
    return set;
}

VXVariablePointer VXVariableSet::operator[](const QString& name) const
{
    for (const auto& variable : m_variables) {
        if (variable->hasName(name))
            return variable;
    }
    return m_parentVariablesSet ? (*m_parentVariablesSet)[name] : nullptr;
}

VXVariablePointer VXVariableSet::appendVariableNamed(const QString& name, const QString& expressionString)
{
    VXExpressionPointer expression;
    try {
        // The new variable does not exist yet while its text is parsed. A text that names x while
        // x is being added therefore finds an earlier x from the list or the parents, or none.
        expression = VXExpressionParser(expressionString, shared_from_this()).expression();
    } catch (const VXExpressionParseError&) {
        return nullptr;
    }
    auto variable = std::make_shared<VXVariable>(name, std::move(expression), expressionString);
    appendVariable(variable);
    return variable;
}

VXVariablePointer VXVariableSet::appendVariableNamed(const QString& name, VXExpressionPointer expression)
{
    auto variable = std::make_shared<VXVariable>(name, std::move(expression));
    appendVariable(variable);
    return variable;
}

void VXVariableSet::appendVariable(const VXVariablePointer& variable)
{
    m_variables.append(variable);
    // A variable that already has a lookup keeps it: one that got its lookup from set A and is
    // then added to set B goes on resolving names through A.
    if (!variable->limitedVariableSet())
        variable->setBaseVariableSet(shared_from_this());
    post(kVXVariableSetDidAddVariableNotification,
         {{kVXVariableSetIndexKey, qint64(m_variables.size() - 1)},
          {kVXVariableSetVariableKey, QVariant::fromValue(variable)}});
    // Adding the same variable twice makes two subscriptions, each with its own token in
    // m_observations.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        kVXExpressionDidChangeNotification, expressionIdentity(variable.get()),
        [this](const platform::foundation::Notification&) { variableDidChange(); });
    m_observations.append({variable.get(), token});
}

VXVariablePointer VXVariableSet::removeVariableAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_variables.size())
        return nullptr;
    VXVariablePointer variable = m_variables.takeAt(index);
    // Only a lookup through this very set is cleared. With none left, the next set the variable is
    // appended to supplies its own.
    if (const auto& limited = variable->limitedVariableSet(); limited && limited->variableSet().get() == this)
        variable->setLimitedVariableSet(nullptr);
    post(kVXVariableSetDidRemoveVariableNotification,
         {{kVXVariableSetIndexKey, qint64(index)}, {kVXVariableSetVariableKey, QVariant::fromValue(variable)}});
    // Walking backwards keeps the unvisited positions valid after removeAt: with matches at 1 and
    // 3, entry 3 goes first and 1 has not moved.
    for (qsizetype position = m_observations.size() - 1; position >= 0; --position) {
        if (m_observations.at(position).first == variable.get()) {
            NotificationCenter::defaultCenter().removeObserver(m_observations.at(position).second);
            m_observations.removeAt(position);
        }
    }
    return variable;
}

QVariantMap VXVariableSet::saveDescription() const
{
    QVariantList descriptions;
    for (const auto& variable : m_variables) {
        if (const std::optional<QVariantMap> description = variable->saveDescription())
            descriptions.append(*description);
    }
    return {{kKVariableSetVariablesSaveKey, descriptions}};
}

QString VXVariableSet::description() const
{
    QString text;
    if (m_parentVariablesSet)
        text = m_parentVariablesSet->description() + QStringLiteral(" ->\n");
    for (const auto& variable : m_variables)
        text += variable->description() + QLatin1Char('\n');
    return text;
}

void VXVariableSet::variableDidChange()
{
    post(kVXVariableSetValueDidChangeNotification);
}

void VXVariableSet::post(const QString& name, const QVariantMap& userInfo)
{
    // Observers must filter on the same VXVariableSet address; a pointer to one of its base
    // classes may hold a different one.
    NotificationCenter::defaultCenter().post(name, static_cast<const void*>(this), userInfo);
}

} // namespace Tessarine
