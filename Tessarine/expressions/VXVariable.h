#pragma once

#include "Tessarine/expressions/VXExpression.h"
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Tessarine {

class VXLimitedVariableSet;
class VXParameterFunction;
class VXVariableByName;
class VXVariableSet;

// Keys of a variable's save form.
inline const QString kVXVariableNameSaveKey = QStringLiteral("Name");
inline const QString kVXVariableExpressionSaveKey = QStringLiteral("Expression");
inline const QString kVXVariableValueSaveKey = QStringLiteral("Value");
inline const QString kVXVariableMinValueSaveKey = QStringLiteral("MinValue");
inline const QString kVXVariableMaxValueSaveKey = QStringLiteral("MaxValue");

// A named node of the expression language. It yields the value of its expression, read afresh
// on every read, and announces every change of that expression as its own change, so each tree
// that names the variable follows it. Its own expression text may name only the variables before
// it in its set, the set's parents, and its limits as "minValue" and "maxValue" (see
// VXLimitedVariableSet), so a variable made from text can never depend on itself.
//
// Variables are held by std::shared_ptr; a set, the trees that name the variable and its editors
// share it. The name is a Qt property, so editors can bind to it.
class VXVariable : public QObject, public VXExpression, public std::enable_shared_from_this<VXVariable> {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    VXVariable(const QString& name, VXExpressionPointer expression);
    // The text is kept as the variable's own expression text; it is neither parsed nor compared
    // with the expression.
    VXVariable(const QString& name, VXExpressionPointer expression, const QString& expressionString);
    ~VXVariable() override;

    // The variable of a save form, its "Expression" parsed against the given variables; none (and
    // a log line) when the form has no name, neither a text nor a number, or a text that does not
    // parse.
    static std::shared_ptr<VXVariable> fromDescription(const QVariantMap& description,
                                                       const std::shared_ptr<VXVariableByName>& variableSet);

    double value() override;

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    // Whether the variable has the name; canonically equivalent Unicode texts count as equal.
    bool hasName(const QString& name) const;

    // Limits for editors, never applied to the value. They are copied into a value record when one
    // becomes the expression, and offered to the expression text as "minValue" and "maxValue".
    std::optional<double> minValue() const { return m_minValue; }
    void setMinValue(std::optional<double> minValue);
    std::optional<double> maxValue() const { return m_maxValue; }
    void setMaxValue(std::optional<double> maxValue);

    // The variable's own text, or the expression written out when it has none. Writing stores the
    // text as the variable's own without parsing it.
    QString expressionString() const;
    void setExpressionString(const QString& text);
    bool hasCustomExpressionString() const { return m_expressionString.has_value(); }

    const VXExpressionPointer& expression() const { return m_expression; }
    // How many nodes deep a read of the variable reaches, through the variables its expression
    // names; the parser refuses a text that would reach deeper than its limit through them. Worked
    // out at each call, so it follows changes of every variable down the chain.
    int depth() const;
    // Observes the new expression instead of the old one and announces the change; a value record
    // first takes the variable's limits as its bounds. An expression that reaches back to the
    // variable is refused with a warning (reads and relays would never end); the result says
    // whether it was taken.
    bool setExpression(VXExpressionPointer expression);
    // Whether the node is the variable or reaches it through the variables it names.
    bool isReachedFrom(const VXExpression* node) const;

    // The parameter function whose expression the variable takes; none only clears the field, and
    // a function whose expression reaches back to the variable is refused like such an expression.
    const std::shared_ptr<VXParameterFunction>& function() const { return m_function; }
    void setFunction(std::shared_ptr<VXParameterFunction> function);

    // The lookup for the variable's own expression text.
    const std::shared_ptr<VXLimitedVariableSet>& limitedVariableSet() const { return m_limitedVariableSet; }
    void setLimitedVariableSet(std::shared_ptr<VXLimitedVariableSet> limitedVariableSet);
    // Attaches the variable to a set for name lookup: a new limited set over it, with the
    // variable's limits; none detaches it.
    void setBaseVariableSet(const std::shared_ptr<VXVariableSet>& variableSet);

    // The editor for the variable: the name written last, else by its expression's kind.
    QString nibName() const;
    void setNibName(const QString& nibName);

    // Parses the text against the limited set (no names at all when the variable is in no set)
    // and makes the tree the expression and the text its own. Throws VXExpressionParseError and
    // then leaves the variable as it was.
    void updateExpressionWithString(const QString& text);
    // Takes a number or a text from a save form; logs and keeps its state when it finds neither.
    void updateFromDescription(const QVariantMap& description);
    // Name with the expression text, or with the value (and bounds) of a constant or value record;
    // none (and a log line) for any other expression without a text.
    std::optional<QVariantMap> saveDescription() const;

    // The name: inside a larger expression the variable is written by its name.
    QString stringDescription() const override;
    // "Variable: " + name + " =  " + the expression text.
    QString description() const override;

signals:
    void nameChanged(const QString& name);

private:
    // Logs the refusal of an expression that reaches back to the variable.
    bool refuses(const VXExpression& expression) const;
    void observeExpression();
    void announceChange();

    QString m_name;
    std::optional<double> m_minValue;
    std::optional<double> m_maxValue;
    std::optional<QString> m_expressionString;
    VXExpressionPointer m_expression;
    std::shared_ptr<VXParameterFunction> m_function;
    std::shared_ptr<VXLimitedVariableSet> m_limitedVariableSet;
    std::optional<QString> m_nibName;
    platform::foundation::ObserverToken m_expressionObservation;
};

using VXVariablePointer = std::shared_ptr<VXVariable>;
using VXVariableList = QList<VXVariablePointer>;

} // namespace Tessarine
