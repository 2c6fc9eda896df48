#pragma once

#include "Tessarine/expressions/VXExpression.h"
#include "platform/foundation/NotificationCenter.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace Tessarine {

class VXOperator;

// Base of the function and operator nodes. A node keeps its value until one of its parameters
// posts kVXExpressionDidChangeNotification or is replaced; then it forgets the value and posts the
// notification itself, so a change at a leaf empties every cache on its way to the roots.
class VXFunction : public VXExpression {
public:
    ~VXFunction() override;

    // The base node, made from any parameters: it keeps none, has no name and the value 0.
    static std::shared_ptr<VXFunction> make(const VXExpressionList& parameters);

    // The concrete node for a function name (any case: "SIN" is sin), or none for an unknown name
    // or a parameter count that differs from the function's arity.
    static std::shared_ptr<VXFunction> functionWithName(const QString& name, const VXExpressionList& parameters);
    // The operator node for a symbol as written ("+"), or none.
    static std::shared_ptr<VXOperator> operatorWithName(const QString& symbol, const VXExpressionList& parameters);
    // 20 for + and -, 40 for * / %, 0 for anything else.
    static int operatorPriority(const QString& symbol);

    const QString& functionName() const { return m_functionName; }
    const VXExpressionList& parameters() const { return m_parameters; }
    virtual qsizetype numberOfParameters() const;

    double value() override;
    // Puts a parameter in place of an existing one; an index outside the list is logged and
    // changes nothing (the list never grows).
    void replaceParameterAt(qsizetype index, const VXExpressionPointer& parameter);

    QString parametersString() const;
    QString stringDescription() const override;
    QString description() const override;

    // Called when a parameter posts a change: forgets the value and passes the change on.
    void inputHasChanged();

protected:
    VXFunction() = default;

    // The check of the failable initialisers: false (and a log line) when the count of
    // parameters differs from the arity; otherwise the node keeps them and observes each.
    bool initialise(VXExpressionList parameters, qsizetype numberOfParameters, const QString& name);

    // Takes a new concrete node and initialises it; none when the parameters do not fit.
    template <class Node>
    static std::shared_ptr<Node> adopt(Node* newNode, VXExpressionList parameters, qsizetype numberOfParameters)
    {
        std::shared_ptr<Node> node(newNode);
        VXFunction& base = *node;
        return base.initialiseNode(std::move(parameters), numberOfParameters) ? node : nullptr;
    }
    // Naming and arity check of a concrete node: functions are named from the function table,
    // operators from the operator table.
    virtual bool initialiseNode(VXExpressionList parameters, qsizetype numberOfParameters);

    // The cached value, or the computation's result, which is then cached. Missing parameters
    // are logged and give 0 uncached.
    double valueIfParameters(qsizetype expected, const std::function<double()>& calculate);
    double parameterValue(qsizetype index) const { return m_parameters.at(index)->value(); }

    // The class name written in descriptions and warnings.
    virtual QString className() const { return QStringLiteral("VXFunction"); }

private:
    void observe(const VXExpressionPointer& parameter);
    void stopObserving(const VXExpression* parameter);
    void postChange();

    QString m_functionName;
    VXExpressionList m_parameters;
    std::optional<double> m_valueCache;
    QList<std::pair<const VXExpression*, platform::foundation::ObserverToken>> m_observations;
};

} // namespace Tessarine
