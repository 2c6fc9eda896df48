#pragma once

#include "platform/foundation/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace Tessarine {

// The palette's own base colours in the dark and the light look, used where the palette's
// darkness differs from the desktop's (or the desktop has no colour of the name). Both tables
// hold the same eighteen names; each is made once, on first use.
class PaletteColorTables {
public:
    static const QHash<QString, platform::foundation::Color> &dark();
    static const QHash<QString, platform::foundation::Color> &light();
    // The base names, in the order of the dark table.
    static const QStringList &baseNames();
};

}  // namespace Tessarine
