/*
 * Resolves names to variables, creating what is missing. A lookup tries the ordinary set first,
 * then a recorded proxy, then either makes a variable or works out a new proxy target. Proxies
 * resolve by looking up their target in turn, so the names in progress are kept in a shared set
 * that stops circles.
 */
#include "Tessarine/expressions/VXAutoVariableSet.h"

#include "platform/foundation/Log.h"

#include <QRegularExpression>

namespace Tessarine {

using platform::foundation::Log;

namespace {

const QRegularExpression& proxyPattern()
{
    // The digits are optional: "proxy" and "proxy12" match, while "proxyA" is a plain name.
    static const QRegularExpression pattern(QStringLiteral("^proxy([0-9]*)$"));
    return pattern;
}

} // namespace

VXAutoVariableSet::VXAutoVariableSet(const QHash<QString, VXAutoVariableDescription>& descriptions,
                                     const QStringList& defaultProxies, std::shared_ptr<VXVariableSet> parent)
    : VXVariableSet(std::move(parent)), m_variableDescriptions(descriptions), m_defaultProxies(defaultProxies)
{
}

std::shared_ptr<VXAutoVariableSet> VXAutoVariableSet::make(const QHash<QString, VXAutoVariableDescription>& descriptions,
                                                           const QStringList& defaultProxies,
                                                           std::shared_ptr<VXVariableSet> parent)
{
    return std::shared_ptr<VXAutoVariableSet>(new VXAutoVariableSet(descriptions, defaultProxies, std::move(parent)));
}

VXVariablePointer VXAutoVariableSet::operator[](const QString& name) const
{
    // The parser asks through the const lookup of every set; this set grows on lookups.
    return const_cast<VXAutoVariableSet*>(this)->lookUp(name);
}

VXVariablePointer VXAutoVariableSet::lookUp(const QString& name)
{
    // The qualified call bypasses virtual dispatch; the overridden operator would lead straight
    // back here.
    if (VXVariablePointer found = VXVariableSet::operator[](name))
        return found;
    // A proxy whose target leads back to it would otherwise resolve for ever.
    if (m_resolving.contains(name))
        return nullptr;
    // Must precede the nested lookups: if the default for "proxy2" is itself "proxy2", the inner
    // call finds the name here and returns none.
    m_resolving.insert(name);
    VXVariablePointer result;
    const QRegularExpressionMatch match = proxyPattern().match(name);
    if (m_proxies.contains(name)) {
        result = lookUp(m_proxies.value(name));
    } else if (!match.hasMatch()) {
        result = makeVariable(name);
    } else if (const std::optional<QString> target = proxyTarget(match.captured(1))) {
        // Recorded before the target is looked up, so later lookups keep this target even if
        // variables are added in front of it.
        m_proxies.insert(name, *target);
        result = lookUp(*target);
    }
    // Removed on the way out so that the next lookup of the name is not taken for a circle.
    m_resolving.remove(name);
    return result;
}

std::optional<QString> VXAutoVariableSet::proxyTarget(const QString& digits) const
{
    bool isNumber = false;
    // With defaults "a" and "b", "proxy2" gives "b". Empty digits, a number too large for int, and
    // positions 0, 1 or past the list all go on to the first variable of a parent.
    const int position = digits.toInt(&isNumber);
    if (isNumber && position >= 2 && position <= m_defaultProxies.size())
        return m_defaultProxies.at(position - 1);
    for (auto parent = parentVariablesSet(); parent; parent = parent->parentVariablesSet()) {
        const VXVariableList variables = parent->variables();
        if (!variables.isEmpty())
            return variables.first()->name();
    }
    // The set's own first variable serves only when no parent has one; with none here either, the
    // proxy stays unrecorded and can resolve later.
    const VXVariableList own = variables();
    if (!own.isEmpty())
        return own.first()->name();
    return std::nullopt;
}

VXVariablePointer VXAutoVariableSet::makeVariable(const QString& name)
{
    VXExpressionPointer expression;
    if (auto description = m_variableDescriptions.find(name); description != m_variableDescriptions.end()) {
        expression = description->makeExpression();
    } else {
        // An undescribed name still works, starting at 1.0 with bounds 0.0 to 1.0.
        Log::warning(QStringLiteral("No description for Variable ") + name);
        expression = VXAutoVariableDescription::variable(1.0, 0.0, 1.0).makeExpression();
    }
    return appendVariableNamed(name, std::move(expression));
}

} // namespace Tessarine
