/*
 * Carries text between one field and one variable's expression. A change in the field restarts a
 * one-shot timer, whose expiry parses the text and shows the outcome on the field; the end of
 * editing parses at once and logs a failure instead. Both paths drop the pending timer first and
 * then meet in updateExpression, which touches the variable only once the parser has succeeded. In
 * the other direction, a new field or variable makes updateTextField write the variable's stored
 * text into the field.
 */
#include "Tessarine/expressions/VXVariableExpressionController.h"

#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <QColor>

namespace Tessarine {

namespace {

const QColor errorBackground = QColor::fromRgbF(1.0f, 0.7f, 0.7f, 1.0f);

}  // namespace

VXVariableExpressionController::VXVariableExpressionController(QObject *parent) : QObject(parent)
{
}

VXVariableExpressionController::~VXVariableExpressionController()
{
    // The timer's callback holds a bare this pointer, so a pending parse must be dropped before
    // the controller goes.
    cancelTimer();
}

void VXVariableExpressionController::setExpressionTextField(platform::controls::TextField *field)
{
    // Ending the stored connections keeps a replaced field from driving this controller. On the
    // first call both handles are default-constructed, and disconnecting those does nothing.
    disconnect(m_changeConnection);
    disconnect(m_endConnection);
    m_expressionTextField = field;
    if (field) {
        m_changeConnection = connect(field, &platform::controls::TextField::textDidChange, this,
                                     &VXVariableExpressionController::controlTextDidChange);
        m_endConnection = connect(field, &platform::controls::TextField::textDidEndEditing, this,
                                  &VXVariableExpressionController::controlTextDidEndEditing);
    }
    updateTextField();
}

void VXVariableExpressionController::setVariable(std::shared_ptr<VXVariable> variable)
{
    m_variable = std::move(variable);
    updateTextField();
}

void VXVariableExpressionController::updateTextField()
{
    if (!m_expressionTextField)
        return;
    m_expressionTextField->setEnabled(m_variable != nullptr);
    m_expressionTextField->setStringValue(m_variable ? m_variable->expressionString() : QString());
}

void VXVariableExpressionController::cancelTimer()
{
    if (m_updateTimer)
        m_updateTimer->invalidate();
    m_updateTimer.reset();
}

void VXVariableExpressionController::controlTextDidChange()
{
    // Each change starts the delay afresh: changes at 0.0, 0.4 and 0.9 seconds lead to one parse
    // at 1.9.
    cancelTimer();
    m_updateTimer = platform::foundation::Timer::schedule(
        parseDelay, false, [this](platform::foundation::Timer &) { updateTimed(); }, this);
}

void VXVariableExpressionController::updateTimed()
{
    cancelTimer();
    try {
        updateExpression();
        // The tool tip of an earlier failure is already gone here, because updateExpression
        // empties it before parsing.
        if (m_expressionTextField)
            m_expressionTextField->setBackgroundColour(Qt::white);
    } catch (const VXExpressionParseError &error) {
        if (m_expressionTextField) {
            m_expressionTextField->setToolTip(QStringLiteral("Error: ") + error.message());
            m_expressionTextField->setBackgroundColour(errorBackground);
        }
    }
}

void VXVariableExpressionController::controlTextDidEndEditing()
{
    updateNow();
}

void VXVariableExpressionController::updateNow()
{
    // Without this the pending timer would parse the same text again later.
    cancelTimer();
    try {
        updateExpression();
    } catch (const VXExpressionParseError &error) {
        platform::foundation::Log::warning(QStringLiteral("Could not parse expression ")
                                           + (m_expressionTextField ? m_expressionTextField->stringValue() : QString())
                                           + QStringLiteral(", because ") + error.message());
    }
}

void VXVariableExpressionController::updateExpression()
{
    if (m_expressionTextField)
        m_expressionTextField->setToolTip(QString());
    if (!m_variable || !m_expressionTextField)
        return;
    const QString text = m_expressionTextField->stringValue();
    std::shared_ptr<VXVariableByName> names = m_variable->limitedVariableSet();
    if (!names)
        names = VXVariableSet::empty();  // only constants and functions then
    VXExpressionParser parser(text, names);
    // A parse error leaves the method here, before either setter runs, so the variable keeps its
    // old expression together with the old text.
    VXExpressionPointer expression = parser.expression();
    m_variable->setExpression(std::move(expression));
    m_variable->setExpressionString(text);
}

}  // namespace Tessarine
