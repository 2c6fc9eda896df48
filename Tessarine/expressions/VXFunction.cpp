#include "Tessarine/expressions/VXFunction.h"

#include "Tessarine/expressions/VXExpressionTables.h"
#include "Tessarine/expressions/VXOperator.h"
#include "platform/foundation/Log.h"

#include <QStringList>

#include <typeindex>

namespace Tessarine {

using platform::foundation::Log;
using platform::foundation::NotificationCenter;

VXFunction::~VXFunction()
{
    for (const auto& observation : std::as_const(m_observations))
        NotificationCenter::defaultCenter().removeObserver(observation.second);
}

std::shared_ptr<VXFunction> VXFunction::make(const VXExpressionList&)
{
    return std::shared_ptr<VXFunction>(new VXFunction);
}

bool VXFunction::initialiseNode(VXExpressionList parameters, qsizetype numberOfParameters)
{
    QString name = QStringLiteral("unknownFunction");
    for (const auto& [key, entry] : kVXFunctionTable()) {
        if (entry.nodeClass == std::type_index(typeid(*this))) {
            name = key;
            break;
        }
    }
    return initialise(std::move(parameters), numberOfParameters, name);
}

bool VXFunction::initialise(VXExpressionList parameters, qsizetype numberOfParameters, const QString& name)
{
    m_functionName = name;
    if (parameters.size() != numberOfParameters) {
        Log::warning(QStringLiteral("Function %1 has wrong number or arguments: Expected %2 got %3")
                         .arg(className(), QString::number(numberOfParameters), QString::number(parameters.size())));
        return false;
    }
    m_parameters = std::move(parameters);
    for (const auto& parameter : std::as_const(m_parameters))
        observe(parameter);
    return true;
}

std::shared_ptr<VXFunction> VXFunction::functionWithName(const QString& name, const VXExpressionList& parameters)
{
    const auto& table = kVXFunctionTable();
    const auto found = table.find(name.toLower());
    if (found == table.end())
        return nullptr;
    return found->second.make(parameters);
}

std::shared_ptr<VXOperator> VXFunction::operatorWithName(const QString& symbol, const VXExpressionList& parameters)
{
    const auto& table = kVXOperatorTable();
    const auto found = table.find(symbol);
    if (found == table.end())
        return nullptr;
    return found->second.make(parameters);
}

int VXFunction::operatorPriority(const QString& symbol)
{
    const auto& table = kVXOperatorTable();
    const auto found = table.find(symbol);
    return found == table.end() ? 0 : found->second.priority;
}

qsizetype VXFunction::numberOfParameters() const
{
    return m_parameters.size();
}

double VXFunction::value()
{
    return 0;
}

double VXFunction::valueIfParameters(qsizetype expected, const std::function<double()>& calculate)
{
    if (m_valueCache)
        return *m_valueCache;
    if (m_parameters.size() < expected) {
        Log::warning(QStringLiteral("Cannot evaluate function ") + description()
                     + QStringLiteral(" \u2013 too few parameters!"));
        return 0.0;
    }
    if (m_parameters.size() > expected)
        Log::warning(QStringLiteral("Function ") + description() + QStringLiteral(" has too many parameters."));
    m_valueCache = calculate();
    return *m_valueCache;
}

void VXFunction::replaceParameterAt(qsizetype index, const VXExpressionPointer& parameter)
{
    if (index < 0) {
        Log::warning(QStringLiteral("Negative index for parameter '") + parameter->description()
                     + QStringLiteral("' of ") + description());
        return;
    }
    if (index >= m_parameters.size()) {
        Log::warning(QStringLiteral("Cannot add parameter '%1' (count %2 <= index %3) of function %4")
                         .arg(parameter->description(), QString::number(m_parameters.size()),
                              QString::number(index), description()));
        return;
    }
    stopObserving(m_parameters.at(index).get());
    observe(parameter);
    m_parameters[index] = parameter;
    m_valueCache.reset();
    postChange();
}

QString VXFunction::parametersString() const
{
    QStringList texts;
    for (const auto& parameter : m_parameters)
        texts.append(parameter->stringDescription());
    return texts.join(QStringLiteral(", "));
}

QString VXFunction::stringDescription() const
{
    return m_functionName + QLatin1Char('(') + parametersString() + QLatin1Char(')');
}

QString VXFunction::description() const
{
    QStringList texts;
    for (const auto& parameter : m_parameters)
        texts.append(parameter->description());
    return className() + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void VXFunction::inputHasChanged()
{
    m_valueCache.reset();
    postChange();
}

void VXFunction::observe(const VXExpressionPointer& parameter)
{
    const VXExpression* object = parameter.get();
    const auto token = NotificationCenter::defaultCenter().addObserver(
        kVXExpressionDidChangeNotification, expressionIdentity(object), [this](const auto&) { inputHasChanged(); });
    m_observations.append({object, token});
}

void VXFunction::stopObserving(const VXExpression* parameter)
{
    for (qsizetype index = m_observations.size() - 1; index >= 0; --index) {
        if (m_observations.at(index).first == parameter) {
            NotificationCenter::defaultCenter().removeObserver(m_observations.at(index).second);
            m_observations.removeAt(index);
        }
    }
}

void VXFunction::postChange()
{
    NotificationCenter::defaultCenter().post(kVXExpressionDidChangeNotification, expressionIdentity(this));
}

} // namespace Tessarine
