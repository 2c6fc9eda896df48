#pragma once

#include <QObject>

#include <functional>

namespace platform::controls {
class TextField;
}

// Arrow keys step a number field of the settings panel: Up and Down by one step, with Shift by
// ten, with Alt by a tenth; a step is 1, or 1 over the formatter's multiplier, so a percentage
// field steps by one percent. The field's committed values and the steps go to the bound
// property, which the field then shows; text that cannot be read gives way to the bound value.
class LMNumberFieldStepper : public QObject {
    Q_OBJECT

public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    // Belongs to the field.
    LMNumberFieldStepper(platform::controls::TextField *field, Getter get, Setter set);

    // The change a key with modifiers makes, in steps; 0 for keys that do not step.
    static double stepsForKey(int key, Qt::KeyboardModifiers modifiers);
    double step() const;
    // Steps the bound value; answers whether the key was one that steps.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBoundValue();

    platform::controls::TextField *m_field;
    Getter m_get;
    Setter m_set;
    bool m_showing = false;
};
