/*
 * Ties a number field to a property through a getter and a setter. Key presses arrive through an
 * event filter on the field's editor and committed values through the field's signal; both go to
 * the setter, and the getter then decides what the field shows, so the property has the last word.
 */
#include "application/editing/LMNumberFieldStepper.h"

#include "application/editing/LMNumberFormatter.h"

#include "platform/controls/TextField.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

LMNumberFieldStepper::LMNumberFieldStepper(platform::controls::TextField *field, Getter get, Setter set)
    : QObject(field), m_field(field), m_get(std::move(get)), m_set(std::move(set))
{
    field->editor().installEventFilter(this);
    connect(field, &platform::controls::TextField::didFailToFormat, this, [this] { showBoundValue(); });
    connect(field, &platform::controls::TextField::objectValueChanged, this, [this](const QVariant &value) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        // While showBoundValue() fills the field, m_showing keeps a change signal from writing the
        // value back to the property.
        if (m_showing || !isNumber)
            return;
        m_set(number);
        // A number the property did not take as it stands (out of its range) gives way to
        // the value it holds, also when that value did not change.
        if (std::abs(m_get() - number) > 1e-9)
            showBoundValue();
    });
}

double LMNumberFieldStepper::stepsForKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return 0;
    const double direction = key == Qt::Key_Up ? 1 : -1;
    // Shift is asked first, so Shift with Alt steps by ten.
    if (modifiers & Qt::ShiftModifier)
        return direction * 10;
    if (modifiers & Qt::AltModifier)
        return direction * 0.1;
    return direction;
}

double LMNumberFieldStepper::step() const
{
    const auto *formatter = qobject_cast<const LMNumberFormatter *>(m_field->formatter());
    return formatter ? 1 / formatter->multiplier() : 1;
}

bool LMNumberFieldStepper::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const double steps = stepsForKey(key, modifiers);
    if (steps == 0)
        return false;
    // Counts from the property, not from half-typed text: with a multiplier of 100, Shift+Up on
    // 0.25 sets 0.25 + 10 * 0.01 = 0.35.
    m_set(m_get() + steps * step());
    showBoundValue();
    return true;
}

void LMNumberFieldStepper::showBoundValue()
{
    m_showing = true;
    m_field->setObjectValue(m_get());
    // Whatever was typed gives way to the value.
    m_field->abortEditing();
    m_showing = false;
}

bool LMNumberFieldStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key that stepped ends here, so the editor does not act on it too.
        if (handleKey(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
