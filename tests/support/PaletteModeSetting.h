#pragma once

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/foundation/UserDefaults.h"

// Turns the program's palette light or dark as the program does it: through the "PaletteMode"
// setting, which the shared palette follows. The setting goes again when this goes, so the
// palette follows the desktop as before.
class PaletteModeSetting {
public:
    PaletteModeSetting() = default;
    PaletteModeSetting(const PaletteModeSetting &) = delete;
    PaletteModeSetting &operator=(const PaletteModeSetting &) = delete;
    ~PaletteModeSetting() { platform::foundation::UserDefaults::standard().removeObject(Tessarine::QVXPalette::modeKey()); }

    void set(Tessarine::QVXPalette::Mode mode)
    {
        platform::foundation::UserDefaults::standard().setInteger(static_cast<qint64>(mode),
                                                                  Tessarine::QVXPalette::modeKey());
    }
};
