// Feeds arbitrary bytes to the property-list reader; whatever it accepts must also write back
// and read again.
#include "fuzz/RunFolder.h"
#include "platform/foundation/PropertyList.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using platform::foundation::PropertyList;

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto value = PropertyList::read(input);
    if (!value)
        return 0;
    // Binary keeps every value the reader gives (XML may refuse some texts).
    const auto binary = PropertyList::write(*value, PropertyList::Format::Binary);
    if (binary && !PropertyList::read(*binary))
        std::abort();
    PropertyList::write(*value, PropertyList::Format::Xml);
    return 0;
}
