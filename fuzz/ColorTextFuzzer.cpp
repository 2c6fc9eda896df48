// Feeds arbitrary text to the colour readers; the name of whatever colour reads must read back to
// the same name (names, not colours, are compared: a colour with a part that is not a number never equals itself).
#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "fuzz/RunFolder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tessarine;

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::foundation::Color color = NSColorExtension::colorWithName(text);
    const QString name = NSColorExtension::name(color);
    if (NSColorExtension::name(NSColorExtension::colorWithName(name)) != name)
        std::abort();
    VXRGBColor::fromWebColor(text, 1.0);
    VXRGBColor::fromSVGColor(text, 0.5);
    return 0;
}
