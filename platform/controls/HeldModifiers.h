#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

namespace platform::controls {

// The modifier keys held at this moment, read from the window system unless a test installs its
// own source.
class HeldModifiers {
public:
    HeldModifiers() = delete;

    static Qt::KeyboardModifiers current();

    using Source = std::function<Qt::KeyboardModifiers()>;
    // Replaces where the held keys are read; an empty source restores the window system's.
    static void setSource(Source source);
};

}  // namespace platform::controls
