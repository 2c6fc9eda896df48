#pragma once

#include "Tessarine/foundation/VXError.h"

#include <QStringList>

#include <optional>

namespace platform::foundation {
class Bundle;
}

// Registers the fonts the application ships, for this process only, so that templates and
// text holders can use them by name.
class VXFontLoader {
public:
    VXFontLoader() = delete;

    // Registers the "ttf" and "otf" files at the top of the bundle's "Fonts.bundle" (the main bundle's
    // unless given), at most once per process; later calls do nothing. Problems are logged.
    static void loadFontsBundle();
    static void loadFontsBundle(const platform::foundation::Bundle &bundle);

    // Registers each font, found as a resource of the bundle, a file in its folder, or a path.
    // None when all were registered, else an error listing every file that failed.
    static std::optional<Tessarine::VXError> loadLocalFonts(const QStringList &fonts,
                                                            const platform::foundation::Bundle &bundle);

    // The family as people know it. The font database adds the foundry in brackets
    // ("Nimbus Sans [urw]") when two foundries have a family of that name, as a shipped copy
    // and the system's own do; shown or stored, the bracket would only confuse.
    static QString familyName(const QString &family);
};
