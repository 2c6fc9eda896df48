#pragma once

#include "platform/appkit/TextShadow.h"

#include <QPainter>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The drawing and shadow operations of style kits, registered by the kits under their kit name
// and operation name ("drawCloseWithState:isOn:", "drawCloseDown", "drawCloseDownWithSize:",
// "shadowForCloseDown"). Symbol buttons build these names from interface files; only registered
// operations are ever called, so a name read from outside can reach no other code. A drawing
// receives the painter, the size, the state and the on flag and uses what its name takes.
class VXStyleKitDrawings {
public:
    using Drawing = std::function<void(QPainter &painter, const QSizeF &size, double state, bool on)>;
    using Shadow = std::function<std::optional<platform::appkit::TextShadow>()>;

    static void registerDrawing(const QString &kit, const QString &operation, Drawing drawing);
    static void registerShadow(const QString &kit, const QString &operation, Shadow shadow);
    // Whether the kit has registered anything at all (it "is a class").
    static bool hasKit(const QString &kit);
    // Empty when the kit or the operation is unknown.
    static Drawing drawing(const QString &kit, const QString &operation);
    static Shadow shadow(const QString &kit, const QString &operation);
    // Forgets a kit's operations (tests register kits of their own).
    static void removeKit(const QString &kit);
};
