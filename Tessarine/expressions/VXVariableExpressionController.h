#pragma once

#include "platform/controls/TextField.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace platform::foundation {
class Timer;
}

namespace Tessarine {

class VXVariable;

// Ties one text field to one variable's expression. What the user types is parsed one second
// after the last keystroke (on the current clock) and again when editing ends; only a text that
// parses replaces the variable's expression. A timed parse that fails colours the field light red
// and gives the reason as its tool tip; a failure at the end of editing is logged once.
class VXVariableExpressionController : public QObject {
    Q_OBJECT
public:
    static constexpr double parseDelay = 1.0;

    explicit VXVariableExpressionController(QObject *parent = nullptr);
    ~VXVariableExpressionController() override;

    platform::controls::TextField *expressionTextField() const { return m_expressionTextField; }
    // The controller follows the new field's edits only.
    void setExpressionTextField(platform::controls::TextField *field);

    const std::shared_ptr<VXVariable> &variable() const { return m_variable; }
    void setVariable(std::shared_ptr<VXVariable> variable);

    bool hasPendingUpdate() const { return m_updateTimer != nullptr; }

    void updateTextField();
    void updateNow();
    // Throws the parse error; without a variable or a field it does nothing.
    void updateExpression();

    void controlTextDidChange();
    void controlTextDidEndEditing();
    void updateTimed();

private:
    void cancelTimer();

    QPointer<platform::controls::TextField> m_expressionTextField;
    std::shared_ptr<VXVariable> m_variable;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    QMetaObject::Connection m_changeConnection;
    QMetaObject::Connection m_endConnection;
};

}  // namespace Tessarine
