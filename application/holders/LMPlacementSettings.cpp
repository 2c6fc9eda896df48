/*
 * Loads a page of number fields and ties each to one value of a holder, in both directions. bind()
 * fills a field and gives it a stepper whose numbers go to the holder's setValue(); the holder's
 * valueChanged signal comes back to showValue(), which refreshes the fields recorded under that
 * key. The proportional button reaches the holder through toggleProportional() and follows it
 * through the same signal. Getters, steppers and this object hold the holder by pointer or
 * reference, so it has to outlive the page.
 */
#include "application/holders/LMPlacementSettings.h"

#include "application/editing/LMNumberFieldStepper.h"
#include "application/editing/LMNumberFormatter.h"
#include "application/holders/LMPlaceholderView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Log.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using platform::appkit::InterfaceLoader;
using platform::controls::TextField;
using ButtonState = platform::controls::Button::State;

LMPlacementSettings::LMPlacementSettings(LMPlaceholderView &holder, QWidget *page)
    : QObject(page), m_holder(holder)
{
    // Comes before the load because bind() looks for this formatter class on the loaded fields.
    LMNumberFormatter::registerClassOnce();
    InterfaceLoader loader;
    m_view = loader.loadInterface(QStringLiteral("LMPlacementSettings"));
    // Leaving here keeps the bindings empty and the holder unconnected, so field() and
    // proportionalButton() answer null.
    if (!m_view) {
        platform::foundation::Log::warning(QStringLiteral("the placement settings could not be loaded"));
        return;
    }
    m_view->setParent(page);
    m_view->move(0, 0);
    m_view->show();

    // Places and sizes are shown in percent of the canvas, depth in percent of half its width.
    LMPlaceholderView *shown = &holder;
    bind(QStringLiteral("positionXTF"), QStringLiteral("positionX"), 100, [shown] { return shown->positionX(); });
    bind(QStringLiteral("positionYTF"), QStringLiteral("positionY"), 100, [shown] { return shown->positionY(); });
    // Depth stops both ways at the last whole percent where the camera still shows the holder.
    bind(QStringLiteral("positionZTF"), QStringLiteral("positionZ"), 100, [shown] { return shown->positionZ(); },
         [shown](double z) { return shown->depthShown(z); });
    bind(QStringLiteral("rotationXTF"), QStringLiteral("rotationX"), 1, [shown] { return shown->rotationX(); });
    bind(QStringLiteral("rotationYTF"), QStringLiteral("rotationY"), 1, [shown] { return shown->rotationY(); });
    bind(QStringLiteral("rotationZTF"), QStringLiteral("rotationZ"), 1, [shown] { return shown->rotationZ(); });
    bind(QStringLiteral("sizeWidthTF"), QStringLiteral("sizeWidth"), 100, [shown] { return shown->sizeWidth(); });
    bind(QStringLiteral("sizeHeightTF"), QStringLiteral("sizeHeight"), 100, [shown] { return shown->sizeHeight(); });
    // A second field on the key sizeWidth: showValue() refreshes both, while field() finds the one
    // bound first.
    bind(QStringLiteral("proportionalWidthTF"), QStringLiteral("sizeWidth"), 100, [shown] { return shown->sizeWidth(); });

    m_proportionalButton = InterfaceLoader::outlet<platform::controls::Button>(m_view, QStringLiteral("proportionalButton"));
    if (m_proportionalButton) {
        m_proportionalButton->setButtonType(platform::controls::Button::ButtonType::Switch);
        m_proportionalButton->setState(holder.proportional() ? ButtonState::On : ButtonState::Off);
        m_proportionalButton->setTarget(this);
        m_proportionalButton->setAction(QStringLiteral("toggleProportional:"));
    }
    // Exactly one of the two size groups shows, the holder's mode decides which.
    holder.setProportionalSettings(InterfaceLoader::outlet<QWidget>(m_view, QStringLiteral("proportionalSettings")));
    holder.setNonProportionalSettings(InterfaceLoader::outlet<QWidget>(m_view, QStringLiteral("nonProportionalSettings")));

    // With this as the context, Qt drops the connection when this object is destroyed, so the
    // lambda cannot run on a dead one.
    connect(&holder, &LMBasicImageholderView::valueChanged, this, [this](const QString &key) {
        showValue(key);
        if (key == QStringLiteral("proportional") && m_proportionalButton)
            m_proportionalButton->setState(m_holder.proportional() ? ButtonState::On : ButtonState::Off);
    });
}

void LMPlacementSettings::bind(const QString &fieldName, const QString &key, double multiplier,
                               std::function<double()> value, std::function<double(double)> limit)
{
    auto *field = InterfaceLoader::outlet<TextField>(m_view, fieldName);
    if (!field)
        return;
    if (auto *formatter = qobject_cast<LMNumberFormatter *>(field->formatter())) {
        // The field keeps the holder's own number and only the formatter scales it: 0.25 with a
        // multiplier of 100 reads as 25.
        formatter->setMultiplier(multiplier);
        // Percents and degrees in tenths, the smallest step the arrow keys make.
        formatter->setDecimals(1);
    }
    field->setObjectValue(value());
    LMPlaceholderView *holder = &m_holder;
    // An empty limit tests false, and the number then reaches the holder unchanged.
    new LMNumberFieldStepper(field, value, [holder, key, limit](double number) {
        holder->setValue(key, limit ? limit(number) : number);
    });
    // Moved only here, after the stepper has been given value, because a move leaves the function
    // unspecified.
    m_bindings.push_back({key, field, std::move(value)});
}

// Goes on after a match, since two fields may share a key.
void LMPlacementSettings::showValue(const QString &key)
{
    for (const Binding &binding : m_bindings) {
        if (binding.key != key || !binding.field)
            continue;
        // Only a different number is shown, so the field's own change does not come back as an edit.
        const QVariant shown = binding.field->objectValue();
        if (!shown.canConvert<double>() || shown.toDouble() != binding.value())
            binding.field->setObjectValue(binding.value());
    }
}

TextField *LMPlacementSettings::field(const QString &key) const
{
    for (const Binding &binding : m_bindings)
        if (binding.key == key)
            return binding.field;
    return nullptr;
}

// Copies the button's state to the holder rather than inverting the holder's mode.
void LMPlacementSettings::toggleProportional(QObject *)
{
    if (m_proportionalButton)
        m_holder.setProportional(m_proportionalButton->state() == ButtonState::On);
}
