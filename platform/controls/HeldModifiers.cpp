#include "platform/controls/HeldModifiers.h"

#include <QGuiApplication>

namespace platform::controls {

namespace {

HeldModifiers::Source &source()
{
    static HeldModifiers::Source installed;
    return installed;
}

}  // namespace

Qt::KeyboardModifiers HeldModifiers::current()
{
    return source() ? source()() : QGuiApplication::queryKeyboardModifiers();
}

void HeldModifiers::setSource(Source source)
{
    platform::controls::source() = std::move(source);
}

}  // namespace platform::controls
