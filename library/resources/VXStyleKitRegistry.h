#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"

#include <QString>

#include <functional>
#include <optional>

// The named colours and gradients of style kits, registered by the kits themselves. Interface
// files name a kit and an entry; only registered entries are ever called, so a name read from
// outside can never reach any other code.
class VXStyleKitRegistry {
public:
    using ColorMaker = std::function<platform::foundation::Color()>;
    using GradientMaker = std::function<platform::foundation::GradientStops()>;

    static void registerColor(const QString &kit, const QString &name, ColorMaker maker);
    static void registerGradient(const QString &kit, const QString &name, GradientMaker maker);

    // The kit's entry; none when the kit or the entry is unknown or the entry gives nothing (an
    // invalid colour, a gradient without stops).
    static std::optional<platform::foundation::Color> color(const QString &kit, const QString &name);
    static std::optional<platform::foundation::GradientStops> gradient(const QString &kit, const QString &name);
    // Whether the kit registered an entry of that name, without calling it.
    static bool hasColor(const QString &kit, const QString &name);
    static bool hasGradient(const QString &kit, const QString &name);
};
