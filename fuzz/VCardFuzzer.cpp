// Feeds arbitrary bytes to the contact card reader, as any drag source may.
#include "fuzz/RunFolder.h"
#include "platform/foundation/VCardReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using platform::foundation::VCardReader::read;

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto contacts = read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (contacts) {
        for (const auto &contact : *contacts)
            (void)(contact.postalAddresses.size() + contact.emailAddresses.size() + contact.phoneNumbers.size());
    }
    return 0;
}
