#pragma once

#include "platform/appkit/Appearance.h"
#include "platform/foundation/Color.h"

#include <QPalette>
#include <QString>

namespace platform::appkit {

// The desktop's named colours ("windowBackgroundColor", "controlAccentColor", …) in the light and
// the dark look. Each name has a fixed colour for either look; a name that stands for a role of
// Qt's palette takes the desktop's colour instead wherever the desktop's palette has the asked
// lightness. The names are those our users ask for; a name not in the table has no colour.
class SystemColors {
public:
    // The colour of the name in the look: the desktop's where its palette agrees with the look
    // and the name has a role, else the table's; no colour for an unknown name.
    static foundation::Color named(const QString &name, Appearance::Kind kind);

    // The catalogue "System": the desktop's colour of the name only, where the desktop's palette
    // agrees with the look and the name has a role of Qt's palette; else no colour, so the
    // caller's own tables serve.
    static foundation::Color catalogue(const QString &name, Appearance::Kind kind);

    // The Qt palette of the look, which views and windows of that look give Qt's own widgets:
    // the desktop's when its lightness agrees, else one made from the table.
    static QPalette palette(Appearance::Kind kind);
};

}  // namespace platform::appkit
