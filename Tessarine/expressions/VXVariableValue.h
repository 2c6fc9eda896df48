#pragma once

#include "Tessarine/expressions/VXExpression.h"

#include <QObject>

namespace Tessarine {

// A leaf whose value is set from outside (an editor, a binding). Every assignment of the value
// posts kVXExpressionDidChangeNotification, even of the same number; the bounds are for editors
// only and are not enforced. The three numbers are Qt properties, so they can be set by name.
class VXVariableValue : public QObject, public VXExpression {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue NOTIFY minValueChanged)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue NOTIFY maxValueChanged)

public:
    // Bounds 0 and 1.
    explicit VXVariableValue(double value = 0);
    VXVariableValue(double value, double minValue, double maxValue);

    double value() override { return m_value; }
    void setValue(double value);
    double minValue() const { return m_minValue; }
    void setMinValue(double minValue);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double maxValue);

    QString stringDescription() const override;
    // "Variable: " and the current value.
    QString description() const override;

signals:
    void valueChanged(double value);
    void minValueChanged(double minValue);
    void maxValueChanged(double maxValue);

private:
    double m_value;
    double m_minValue;
    double m_maxValue;
};

} // namespace Tessarine
