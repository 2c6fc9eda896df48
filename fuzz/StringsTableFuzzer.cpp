// Feeds arbitrary bytes to the .strings reader.
#include "fuzz/RunFolder.h"
#include "platform/foundation/StringsTable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using platform::foundation::StringsTable;

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto table = StringsTable::fromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (table) {
        for (auto it = table->entries().constBegin(); it != table->entries().constEnd(); ++it)
            (void)table->value(it.key());
    }
    return 0;
}
