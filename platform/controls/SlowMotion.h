#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

namespace platform::controls {

// Interface animations run slowly for inspection while exactly the Shift key is held (no other
// modifier): each animation names its slow duration beside its normal one. The keys come from
// the window system unless a test installs its own source.
class SlowMotion {
public:
    SlowMotion() = delete;

    static bool isRequested();
    // `slow` while slow motion is requested, else `normal`.
    static double duration(double normal, double slow) { return isRequested() ? slow : normal; }

    using ModifierSource = std::function<Qt::KeyboardModifiers()>;
    // Replaces where the held keys are read; an empty source restores the window system's.
    static void setModifierSource(ModifierSource source);
};

}  // namespace platform::controls
