#pragma once

#include "Tessarine/expressions/VXVariableExpressionController.h"
#include "platform/controls/ViewController.h"

#include <memory>

namespace platform::controls {
class Slider;
}

namespace Tessarine {

class VXVariable;
class VXVariableByName;

// The row of one variable, from the interface file "VXVariableViewController": its name, a
// slider and a number field bound to its value record (when its expression is one), the
// expression field, and the texts iteratorText and constantText. Variable and set are fixed for
// the row's life. Once its view exists the row lives exactly as long as that view, so a view left
// in a stack never calls a controller that has gone.
class VXVariableViewController : public platform::controls::ViewController {
    Q_OBJECT
    Q_PROPERTY(QString iteratorText READ iteratorText NOTIFY iteratorTextChanged)
    Q_PROPERTY(QString constantText READ constantText NOTIFY constantTextChanged)
public:
    VXVariableViewController(std::shared_ptr<VXVariable> variable, std::shared_ptr<VXVariableByName> variableSet,
                             QObject *parent = nullptr);
    // A row placed directly in an interface file: a variable "Unknown" of the constant zero.
    explicit VXVariableViewController(QObject *parent = nullptr);
    ~VXVariableViewController() override;

    const std::shared_ptr<VXVariable> &variable() const { return m_variable; }
    const std::shared_ptr<VXVariableByName> &variableSet() const { return m_variableSet; }
    VXVariableExpressionController &variableController() { return m_variableController; }

    platform::controls::TextField *variableLabel() const;
    platform::controls::Slider *valueSlider() const;
    platform::controls::TextField *valueInputField() const;
    platform::controls::TextField *expressionTitleField() const;
    platform::controls::TextField *expressionInputField() const;

    // "<start> to <end> by <step>" for an iterator, else "No Iterator".
    QString iteratorText() const;
    QString constantText() const;
    // The shortest text reading back as the same number, always with a fractional part.
    static QString numberText(double value);

public slots:
    void iteratorDidChange();

signals:
    void iteratorTextChanged();
    void constantTextChanged();

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<VXVariable> m_variable;
    std::shared_ptr<VXVariableByName> m_variableSet;
    VXVariableExpressionController m_variableController;
};

}  // namespace Tessarine
