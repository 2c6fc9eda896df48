/*
 * Emits a property's change signal later through Qt's meta-object system, and separately turns
 * style-kit names into callable lookups. The signal is found by property name only when the queued
 * call runs. For style kits, the kind of an entry is determined first and then selects which
 * registry lookup the returned callable makes.
 */
#include "library/resources/DeferredChangeAndStyleKitCalls.h"

#include "library/resources/VXStyleKitRegistry.h"

#include "platform/foundation/MainQueue.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>

namespace QVXExtension {

void delayedChangeValueForKey(QObject *object, const QString &key)
{
    if (!object)
        return;
    platform::foundation::MainQueue::async(
        [object = QPointer<QObject>(object), key] {
            // The queued call holds only a weak pointer, because the object may be destroyed
            // before the event loop gets here.
            if (!object)
                return;
            const QMetaObject *meta = object->metaObject();
            const int index = meta->indexOfProperty(key.toUtf8().constData());
            if (index < 0)
                return;
            const QMetaProperty property = meta->property(index);
            const QMetaMethod signal = property.notifySignal();
            if (!signal.isValid())
                return;
            if (signal.parameterCount() == 0) {
                signal.invoke(object, Qt::DirectConnection);
                return;
            }
            // A signal that carries the new value gets the property's current one.
            const QVariant value = property.read(object);
            // The types must match exactly, because the argument is passed as a raw pointer to the
            // value. A signal with another type, or with two or more parameters, is not emitted.
            if (signal.parameterCount() == 1 && signal.parameterMetaType(0) == value.metaType())
                signal.invoke(object, Qt::DirectConnection, QGenericArgument(value.typeName(), value.constData()));
        },
        object);
}

std::optional<StyleKitSignature> siganturForName(const QString &kit, const QString &name)
{
    // Colours are asked first, so a name registered as both a colour and a gradient answers as a
    // colour.
    if (VXStyleKitRegistry::hasColor(kit, name))
        return StyleKitSignature::Color;
    if (VXStyleKitRegistry::hasGradient(kit, name))
        return StyleKitSignature::Gradient;
    return std::nullopt;
}

std::optional<StyleKitInvocation> invocationForSignatur(const QString &kit, const QString &name)
{
    const auto signature = siganturForName(kit, name);
    if (!signature)
        return std::nullopt;
    if (*signature == StyleKitSignature::Color) {
        // The callable keeps its own copies of the names and asks the registry on each call, so it
        // can still give none if the entry is not found then.
        return StyleKitInvocation([kit, name]() -> std::optional<StyleKitValue> {
            if (auto color = VXStyleKitRegistry::color(kit, name))
                return StyleKitValue(*color);
            return std::nullopt;
        });
    }
    return StyleKitInvocation([kit, name]() -> std::optional<StyleKitValue> {
        if (auto stops = VXStyleKitRegistry::gradient(kit, name))
            return StyleKitValue(*stops);
        return std::nullopt;
    });
}

}  // namespace QVXExtension
