/*
 * Logs one line per kind of warning; write() empties the entries, so the destructor only writes
 * what was added after the last call.
 */
#include "platform/foundation/WarningTally.h"

#include "platform/foundation/Log.h"

namespace platform::foundation {

WarningTally::~WarningTally()
{
    write();
}

void WarningTally::write()
{
    for (const Entry &entry : m_entries) {
        if (entry.count == 1)
            Log::line(entry.line, Log::Level::Warning);
        else
            Log::line(entry.line + QStringLiteral(" (and %1 more like it)").arg(entry.count - 1), Log::Level::Warning);
    }
    m_entries.clear();
}

}  // namespace platform::foundation
