#include "platform/controls/SlowMotion.h"

#include <QGuiApplication>

namespace platform::controls {

namespace {

SlowMotion::ModifierSource &modifierSource()
{
    static SlowMotion::ModifierSource source;
    return source;
}

}  // namespace

bool SlowMotion::isRequested()
{
    const Qt::KeyboardModifiers held =
        modifierSource() ? modifierSource()() : QGuiApplication::queryKeyboardModifiers();
    return held == Qt::ShiftModifier;
}

void SlowMotion::setModifierSource(ModifierSource source)
{
    modifierSource() = std::move(source);
}

}  // namespace platform::controls
