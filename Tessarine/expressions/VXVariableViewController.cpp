/*
 * Runs the row of one variable. The constructor picks the bundle that supplies the interface,
 * hands the variable to the expression editor and follows an iterator if the expression is one;
 * viewDidLoad then binds the controls and gives the editor its field, so edits of the expression
 * text count only from then on. Slider and value field are bound to a VXVariableValue, while the
 * iterator and constant labels read texts composed here. Destroying the view schedules the row's
 * deletion.
 */
#include "Tessarine/expressions/VXVariableViewController.h"

#include "Tessarine/expressions/VXConstantValue.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/controls/Slider.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLocale>

using platform::appkit::ValueBinding;

namespace Tessarine {

namespace {

// A program may give the rows its own look: its interface file of the row's name wins over the
// framework's.
const platform::foundation::Bundle *rowInterfaceBundle()
{
    const platform::foundation::Bundle &main = platform::foundation::Bundle::main();
    if (main.pathForResource(QStringLiteral("VXVariableViewController"), QStringLiteral("ui"), QStringLiteral("interfaces")))
        return &main;
    return &kQVXBundle();
}

}  // namespace

VXVariableViewController::VXVariableViewController(std::shared_ptr<VXVariable> variable,
                                                   std::shared_ptr<VXVariableByName> variableSet, QObject *parent)
    : ViewController(QStringLiteral("VXVariableViewController"), rowInterfaceBundle(), parent),
      m_variable(std::move(variable)),
      m_variableSet(std::move(variableSet))
{
    registerViewClasses();
    // With no field set yet this only stores the variable; its text is written out when
    // viewDidLoad supplies the field.
    m_variableController.setVariable(m_variable);
    // Only the iterator present now is followed.
    if (m_variable && std::dynamic_pointer_cast<VXIteratorValue>(m_variable->expression()))
        platform::foundation::NotificationCenter::defaultCenter().addObserver(
            kVXIteratorHasChangedNotification, expressionIdentity(m_variable->expression().get()),
            [this](const platform::foundation::Notification &) { iteratorDidChange(); }, this);
}

// Supplies a constant 0.0 named Unknown and an empty set, so m_variable is not null when
// viewDidLoad dereferences it. The variable is not added to that set.
VXVariableViewController::VXVariableViewController(QObject *parent)
    : VXVariableViewController(std::make_shared<VXVariable>(QStringLiteral("Unknown"), std::make_shared<VXConstantValue>(0.0)),
                               VXVariableSet::make(), parent)
{
}

VXVariableViewController::~VXVariableViewController()
{
    // The iterator callback captures this, so it must not outlive the row.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

platform::controls::TextField *VXVariableViewController::variableLabel() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("variableLabel"));
}
platform::controls::Slider *VXVariableViewController::valueSlider() const
{
    return outlet<platform::controls::Slider>(QStringLiteral("valueSlider"));
}
platform::controls::TextField *VXVariableViewController::valueInputField() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("valueInputField"));
}
platform::controls::TextField *VXVariableViewController::expressionTitleField() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("expressionTitleField"));
}
platform::controls::TextField *VXVariableViewController::expressionInputField() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("expressionInputField"));
}

void VXVariableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *rowView = view();
    // The row goes with its view: a stack that keeps the view never reaches a deleted row.
    connect(rowView, &QObject::destroyed, this, &QObject::deleteLater);
    // Decided once, when the view loads: any other kind of expression leaves the slider and value
    // field unbound.
    if (auto *record = dynamic_cast<VXVariableValue *>(m_variable->expression().get())) {
        if (auto *slider = valueSlider()) {
            // The bounds are bound ahead of the value, so a slider that limits its value to its
            // range already has the right one: 5 within 0 to 10 is not cut to a narrower default.
            ValueBinding::bindToModel(slider, "minValue", record, "minValue");
            ValueBinding::bindToModel(slider, "maxValue", record, "maxValue");
            ValueBinding::bindToModel(slider, "doubleValue", record, "value");
        }
        if (auto *field = valueInputField())
            ValueBinding::bindToModel(field, "objectValue", record, "value");
    }
    if (auto *title = expressionTitleField())
        ValueBinding::bindToModel(title, "stringValue", m_variable.get(), "name");
    if (auto *iterator = outlet<platform::controls::TextField>(QStringLiteral("iteratorLabel")))
        ValueBinding::bindToModel(iterator, "stringValue", this, "iteratorText");
    if (auto *constant = outlet<platform::controls::TextField>(QStringLiteral("constantLabel")))
        ValueBinding::bindToModel(constant, "stringValue", this, "constantText");
    m_variableController.setExpressionTextField(expressionInputField());
}

QString VXVariableViewController::numberText(double value)
{
    // Gives the shortest text that reads back as the same double. The suffix marks whole numbers,
    // so 3 gives 3.0, while 0.25 and texts with an exponent stay as they are; without the finite
    // test infinity would read inf.0.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (qIsFinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString VXVariableViewController::iteratorText() const
{
    const auto iterator = std::dynamic_pointer_cast<VXIteratorValue>(m_variable->expression());
    // Both ends are dereferenced below, so a missing one counts as no iterator. A range from 0 to
    // 10 with step 0.5 gives "0.0 to 10.0 by 0.5".
    if (!iterator || !iterator->range().first || !iterator->range().second)
        return QStringLiteral("No Iterator");
    return numberText(iterator->range().first->value()) + QStringLiteral(" to ")
        + numberText(iterator->range().second->value()) + QStringLiteral(" by ") + numberText(iterator->stepSize());
}

QString VXVariableViewController::constantText() const
{
    return numberText(m_variable->value());
}

void VXVariableViewController::iteratorDidChange()
{
    // Only the change is announced; the text is composed when iteratorText is read again.
    emit iteratorTextChanged();
}

}  // namespace Tessarine
