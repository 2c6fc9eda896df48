#include "platform/controls/SlowMotion.h"

#include "platform/controls/HeldModifiers.h"

namespace platform::controls {

bool SlowMotion::isRequested()
{
    return HeldModifiers::current() == Qt::ShiftModifier;
}

void SlowMotion::setModifierSource(ModifierSource source)
{
    HeldModifiers::setSource(std::move(source));
}

}  // namespace platform::controls
