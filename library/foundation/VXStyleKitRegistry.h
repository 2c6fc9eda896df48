#pragma once

#include <QColor>
#include <QGradientStops>
#include <QString>

#include <functional>
#include <optional>

// The named colours and gradients of style kits, registered by the kits themselves. Interface
// files name a kit and an entry; only registered entries are ever called, so a name read from
// outside can never reach any other code.
class VXStyleKitRegistry {
public:
    using ColorMaker = std::function<QColor()>;
    using GradientMaker = std::function<QGradientStops()>;

    static void registerColor(const QString &kit, const QString &name, ColorMaker maker);
    static void registerGradient(const QString &kit, const QString &name, GradientMaker maker);

    // The kit's entry; none when the kit or the entry is unknown or the entry gives nothing (an
    // invalid colour, a gradient without stops).
    static std::optional<QColor> color(const QString &kit, const QString &name);
    static std::optional<QGradientStops> gradient(const QString &kit, const QString &name);
};
