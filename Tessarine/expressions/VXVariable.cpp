/*
 * Gives an expression a name and passes on its value and its change notifications. A new
 * expression can come from a save form, from text, from a parameter function or directly; after
 * construction each replacement goes through setExpression, which refuses cycles, moves the
 * observation and announces the change. The variable's own text is stored apart from the
 * expression: the expression decides what is read, the text what is shown and saved. Code that
 * changes both therefore stores the text first, so that listeners to the announcement find the two
 * in step.
 */
#include "Tessarine/expressions/VXVariable.h"

#include "Tessarine/expressions/PropertyListText.h"
#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXParameterFunction.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Tessarine {

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;

namespace {

std::optional<double> numberEntry(const QVariantMap& description, const QString& key)
{
    // A missing key gives an invalid QVariant, so the one check below covers both an absent entry
    // and one that is not a number.
    const QVariant entry = description.value(key);
    if (!PropertyList::isNumber(entry))
        return std::nullopt;
    return entry.toDouble();
}

// A value record when the form has both bounds, a constant otherwise.
VXExpressionPointer valueExpression(double value, const QVariantMap& description)
{
    const std::optional<double> minValue = numberEntry(description, kVXVariableMinValueSaveKey);
    const std::optional<double> maxValue = numberEntry(description, kVXVariableMaxValueSaveKey);
    // A single bound is dropped: value 5 with only a minimum of 0 becomes the plain constant 5.
    if (minValue && maxValue)
        return std::make_shared<VXVariableValue>(value, *minValue, *maxValue);
    return std::make_shared<VXConstantValue>(value);
}

// The nodes a read of the node goes on to: a variable's expression, a function's parameters.
VXExpressionList nodesBelow(const VXExpression* node)
{
    // Both walks below, for depth and for cycles, go through this function. A new kind of node
    // that holds others must be added here, or whatever lies under it is missed.
    if (const auto* variable = dynamic_cast<const VXVariable*>(node))
        return {variable->expression()};
    if (const auto* function = dynamic_cast<const VXFunction*>(node))
        return function->parameters();
    return {};
}

// How many nodes a read passes through at the most. Each node is measured once, so trees that
// name one variable many times cost no more than the variables themselves.
int nodeDepth(const VXExpression* node, QHash<const VXExpression*, int>& measured)
{
    if (const auto known = measured.constFind(node); known != measured.cend())
        return *known;
    int deepest = 0;
    for (const VXExpressionPointer& below : nodesBelow(node))
        deepest = std::max(deepest, nodeDepth(below.get(), measured));
    // A node without others below it measures 1, and a variable holding a constant 2. Nodes are
    // entered only after those below them, so on a cycle the recursion would not end; the walk
    // relies on cycles being refused.
    measured.insert(node, deepest + 1);
    return deepest + 1;
}

bool reaches(const VXExpression* node, const VXExpression* target, QSet<const VXExpression*>& visited)
{
    // Compared before the visited check, so a start node that is itself the target counts as
    // reaching it.
    if (node == target)
        return true;
    // The set is shared by the whole walk, and a hit ends the walk at once. A node met again has
    // therefore been searched in vain or is still being searched, and a second look adds nothing.
    if (visited.contains(node))
        return false;
    visited.insert(node);
    const VXExpressionList below = nodesBelow(node);
    return std::any_of(below.cbegin(), below.cend(),
                       [&](const VXExpressionPointer& child) { return reaches(child.get(), target, visited); });
}

} // namespace

// The expression must not be null, since reads call through it unchecked. No cycle check is
// needed: nothing can name a variable that does not exist yet.
VXVariable::VXVariable(const QString& name, VXExpressionPointer expression)
    : m_name(name), m_expression(std::move(expression))
{
    observeExpression();
}

VXVariable::VXVariable(const QString& name, VXExpressionPointer expression, const QString& expressionString)
    : VXVariable(name, std::move(expression))
{
    m_expressionString = expressionString;
}

VXVariable::~VXVariable()
{
    // The stored callback captures this, so without the removal a later change of a shared
    // expression would call into a destroyed variable.
    NotificationCenter::defaultCenter().removeObserver(m_expressionObservation);
}

std::shared_ptr<VXVariable> VXVariable::fromDescription(const QVariantMap& description,
                                                        const std::shared_ptr<VXVariableByName>& variableSet)
{
    const std::optional<QString> name = textEntry(description, kVXVariableNameSaveKey);
    if (!name) {
        Log::warning(QStringLiteral("Could not initivalize Variable, because name was missing in description ")
                     + propertyListText(description));
        return nullptr;
    }
    // A text takes precedence, and a number beside it is ignored. updateFromDescription treats
    // such a form differently: there the number becomes the expression and the text is only
    // stored.
    if (const std::optional<QString> text = textEntry(description, kVXVariableExpressionSaveKey)) {
        try {
            VXExpressionPointer expression = VXExpressionParser(*text, variableSet).expression();
            return std::make_shared<VXVariable>(*name, std::move(expression), *text);
        } catch (const VXExpressionParseError& error) {
            Log::warning(QStringLiteral("Could not initivalize Variable with description ") + propertyListText(description)
                         + QStringLiteral(", VariableSet ") + (variableSet ? variableSet->description() : QString())
                         + QStringLiteral(", because expression could not be parsed (") + error.message()
                         + QLatin1Char(')'));
            return nullptr;
        }
    }
    if (const std::optional<double> value = numberEntry(description, kVXVariableValueSaveKey))
        return std::make_shared<VXVariable>(*name, valueExpression(*value, description));
    Log::warning(QStringLiteral("Could not initivalize Variable with description ") + propertyListText(description));
    return nullptr;
}

double VXVariable::value()
{
    return m_expression->value();
}

void VXVariable::setName(const QString& name)
{
    // Writing the same name again emits nothing, so an editor bound in both directions does not
    // set off a loop. A rename announces no expression change, as the value stays the same.
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(name);
}

bool VXVariable::hasName(const QString& name) const
{
    // The plain comparison spares normalizing in the common case. Otherwise "é" as U+00E9 matches
    // "e" followed by U+0301.
    return m_name == name
        || m_name.normalized(QString::NormalizationForm_C) == name.normalized(QString::NormalizationForm_C);
}

void VXVariable::setMinValue(std::optional<double> minValue)
{
    // Kept here and passed to the limited set when there is one. A value record that is already
    // the expression keeps its bounds; limits reach a record only in setExpression.
    m_minValue = minValue;
    if (m_limitedVariableSet)
        m_limitedVariableSet->setMinValue(minValue);
}

void VXVariable::setMaxValue(std::optional<double> maxValue)
{
    m_maxValue = maxValue;
    if (m_limitedVariableSet)
        m_limitedVariableSet->setMaxValue(maxValue);
}

QString VXVariable::expressionString() const
{
    return m_expressionString ? *m_expressionString : m_expression->stringDescription();
}

void VXVariable::setExpressionString(const QString& text)
{
    // The expression stays as it is and nothing is announced, so text and expression can differ
    // until updateExpressionWithString parses a text.
    m_expressionString = text;
}

int VXVariable::depth() const
{
    QHash<const VXExpression*, int> measured;
    return nodeDepth(this, measured);
}

bool VXVariable::isReachedFrom(const VXExpression* node) const
{
    QSet<const VXExpression*> visited;
    return reaches(node, this, visited);
}

bool VXVariable::refuses(const VXExpression& expression) const
{
    if (!isReachedFrom(&expression))
        return false;
    // The expression can be written out despite the cycle, because a variable inside it appears as
    // its name only.
    Log::warning(QStringLiteral("Variable ") + m_name + QStringLiteral(" refuses expression ")
                 + expression.stringDescription() + QStringLiteral(", because it depends on the variable itself"));
    return true;
}

bool VXVariable::setExpression(VXExpressionPointer expression)
{
    // The expression must not be null. Checking before any change means a refusal leaves
    // expression, observation and record bounds untouched.
    if (refuses(*expression))
        return false;
    // The limits are written into the caller's own record, not into a copy. A limit that is not
    // set leaves that bound of the record alone.
    if (auto* record = dynamic_cast<VXVariableValue*>(expression.get())) {
        if (m_minValue)
            record->setMinValue(*m_minValue);
        if (m_maxValue)
            record->setMaxValue(*m_maxValue);
    }
    // Must happen before observeExpression overwrites the token; otherwise the old expression
    // could no longer be unsubscribed and would go on triggering announcements.
    NotificationCenter::defaultCenter().removeObserver(m_expressionObservation);
    m_expression = std::move(expression);
    observeExpression();
    // Comes last, so a listener that reads the value in response gets the new expression's value.
    announceChange();
    return true;
}

void VXVariable::setFunction(std::shared_ptr<VXParameterFunction> function)
{
    // setExpression checks this again, but only after the function is stored; without the check
    // here a refused function would stay in the field.
    if (function && refuses(*function->expression()))
        return;
    m_function = std::move(function);
    if (m_function)
        setExpression(m_function->expression());
}

void VXVariable::setLimitedVariableSet(std::shared_ptr<VXLimitedVariableSet> limitedVariableSet)
{
    // Unlike setBaseVariableSet, this does not copy the variable's limits into the set.
    m_limitedVariableSet = std::move(limitedVariableSet);
}

void VXVariable::setBaseVariableSet(const std::shared_ptr<VXVariableSet>& variableSet)
{
    if (!variableSet) {
        m_limitedVariableSet.reset();
        return;
    }
    // shared_from_this needs a variable already owned by a shared_ptr, so this can't be called
    // from a constructor. The current expression is not parsed again; the new set serves the next
    // text.
    m_limitedVariableSet = std::make_shared<VXLimitedVariableSet>(variableSet, shared_from_this());
    m_limitedVariableSet->setMinValue(m_minValue);
    m_limitedVariableSet->setMaxValue(m_maxValue);
}

QString VXVariable::nibName() const
{
    if (m_nibName)
        return *m_nibName;
    // A variable with its own text gets the expression editor even if the text parsed to a plain
    // constant, since the simpler editors are chosen by the expression's kind alone.
    if (!hasCustomExpressionString()) {
        if (dynamic_cast<const VXVariableValue*>(m_expression.get()))
            return QStringLiteral("VXVariableViewController");
        if (dynamic_cast<const VXConstantValue*>(m_expression.get()))
            return QStringLiteral("VXConstantViewController");
        if (dynamic_cast<const VXIteratorValue*>(m_expression.get()))
            return QStringLiteral("VXIteratorViewController");
    }
    return QStringLiteral("VXExpressionViewController");
}

void VXVariable::setNibName(const QString& nibName)
{
    m_nibName = nibName;
}

void VXVariable::updateExpressionWithString(const QString& text)
{
    const std::shared_ptr<VXVariableByName> lookup = m_limitedVariableSet
        ? std::shared_ptr<VXVariableByName>(m_limitedVariableSet)
        : std::shared_ptr<VXVariableByName>(VXVariableSet::empty());
    // Parsed into a local before anything is stored, so an exception leaves both text and
    // expression as they were.
    VXExpressionPointer expression = VXExpressionParser(text, lookup).expression();
    // A refused text leaves the variable's own text as it was, too.
    if (refuses(*expression))
        return;
    // Stored before setExpression, whose announcement may make listeners read the text.
    setExpressionString(text);
    setExpression(std::move(expression));
}

void VXVariable::updateFromDescription(const QVariantMap& description)
{
    const std::optional<double> value = numberEntry(description, kVXVariableValueSaveKey);
    if (value)
        setExpression(valueExpression(*value, description));
    const std::optional<QString> text = textEntry(description, kVXVariableExpressionSaveKey);
    // The number has already become the expression, so the text is kept for display and saving
    // without being parsed.
    if (text && value) {
        setExpressionString(*text);
        return;
    }
    if (text) {
        try {
            updateExpressionWithString(*text);
            return;
        } catch (const VXExpressionParseError& error) {
            Log::warning(QStringLiteral("Could not parse expression ") + *text + QStringLiteral(", because ")
                         + error.message());
        }
    }
    // Also reached after a failed parse, which then logs the whole description in addition to the
    // parse error.
    if (!value)
        Log::warning(QStringLiteral("Variable could not be updated from Description: ") + propertyListText(description));
}

std::optional<QVariantMap> VXVariable::saveDescription() const
{
    QVariantMap description{{kVXVariableNameSaveKey, m_name}};
    // The text is saved without a value, because loading gets the expression back by parsing it.
    if (m_expressionString) {
        description.insert(kVXVariableExpressionSaveKey, *m_expressionString);
        return description;
    }
    if (auto* constant = dynamic_cast<VXConstantValue*>(m_expression.get())) {
        description.insert(kVXVariableValueSaveKey, constant->value());
        return description;
    }
    // Each bound is chosen separately: a record with bounds 0 and 10 in a variable whose only
    // limit is a minimum of 2 is saved with 2 and 10.
    if (auto* record = dynamic_cast<VXVariableValue*>(m_expression.get())) {
        description.insert(kVXVariableValueSaveKey, record->value());
        // Without limits of its own the variable saves the record's bounds, so that the record
        // loads again as a record with the same bounds rather than as a constant.
        description.insert(kVXVariableMinValueSaveKey, m_minValue.value_or(record->minValue()));
        description.insert(kVXVariableMaxValueSaveKey, m_maxValue.value_or(record->maxValue()));
        return description;
    }
    // Reached, for example, by a function tree that was set directly, without a text.
    Log::warning(QStringLiteral("Skipping Variable ") + m_name + QStringLiteral(", because it's an unsavable type"));
    return std::nullopt;
}

QString VXVariable::stringDescription() const
{
    return m_name;
}

QString VXVariable::description() const
{
    return QStringLiteral("Variable: ") + m_name + QStringLiteral(" =  ") + expressionString();
}

void VXVariable::observeExpression()
{
    // Limited to notifications sent for this one expression. The token has to be kept, as
    // setExpression and the destructor end the observation through it.
    m_expressionObservation = NotificationCenter::defaultCenter().addObserver(
        kVXExpressionDidChangeNotification, expressionIdentity(m_expression.get()),
        [this](const platform::foundation::Notification&) { announceChange(); });
}

void VXVariable::announceChange()
{
    // Posted under the variable's own identity, which is what an outer variable observes when this
    // one is its expression, so a change travels up one level at a time.
    NotificationCenter::defaultCenter().post(kVXExpressionDidChangeNotification, expressionIdentity(this));
}

} // namespace Tessarine
