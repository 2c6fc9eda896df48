#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QObject;

namespace QVXExtension {

// On a later pass of the event loop, emits the change signal of the object's property `key`, so
// that observers of a derived value hear of it after the current event has finished. Nothing
// happens when the object has gone by then or the property has no change signal.
void delayedChangeValueForKey(QObject *object, const QString &key);

// Style-kit entries called by name. Only entries the kit registered (VXStyleKitRegistry) answer,
// so a name read from a file can reach no other code.
enum class StyleKitSignature { Color, Gradient };
using StyleKitValue = std::variant<platform::foundation::Color, platform::foundation::GradientStops>;
using StyleKitInvocation = std::function<std::optional<StyleKitValue>()>;
// What the kit's entry of that name gives; none for a name it did not register.
std::optional<StyleKitSignature> siganturForName(const QString &kit, const QString &name);
// A call of the kit's entry; none for a name it did not register.
std::optional<StyleKitInvocation> invocationForSignatur(const QString &kit, const QString &name);

}  // namespace QVXExtension
