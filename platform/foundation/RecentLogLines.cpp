/*
 * Keeps the newest lines in a ring of slots and writes them out again in order. An atomic counter
 * hands each added line its slot, and the slot's length, stored after the text, tells a reader how
 * many bytes to write.
 */
#include "platform/foundation/RecentLogLines.h"

#include "platform/foundation/SignalSafeWrite.h"

#include <algorithm>
#include <cstring>

namespace platform::foundation {

RecentLogLines &RecentLogLines::shared()
{
    static RecentLogLines lines;
    return lines;
}

void RecentLogLines::append(const QByteArray &line)
{
    const unsigned index = m_added.fetch_add(1, std::memory_order_acq_rel) % lineCount;
    Slot &slot = m_slots[index];
    const int length = static_cast<int>(std::min<qsizetype>(line.size(), lineCapacity - 1));
    // Empty while it is rewritten: a report taken meanwhile skips it rather than mix two lines.
    slot.length.store(0, std::memory_order_release);
    std::memcpy(slot.text.data(), line.constData(), static_cast<std::size_t>(length));
    slot.length.store(length, std::memory_order_release);
}

void RecentLogLines::writeTo(int fileDescriptor) const
{
    const unsigned added = m_added.load(std::memory_order_acquire);
    // After 70 lines the count starts at 6 and runs to 69: slots 6 to 63, then 0 to 5, so the
    // oldest line still held comes first. Up to 64 lines it starts at 0.
    const unsigned first = added > lineCount ? added - lineCount : 0;
    for (unsigned number = first; number < added; ++number) {
        const Slot &slot = m_slots[number % lineCount];
        const int length = std::clamp(slot.length.load(std::memory_order_acquire), 0, lineCapacity - 1);
        // An empty line stores length 0 as well, so it leaves no blank line in the output.
        if (length == 0)
            continue;
        writeAllSignalSafe(fileDescriptor, slot.text.data(), static_cast<std::size_t>(length));
        writeAllSignalSafe(fileDescriptor, "\n", 1);
    }
}

void RecentLogLines::clear()
{
    for (Slot &slot : m_slots)
        slot.length.store(0, std::memory_order_release);
    m_added.store(0, std::memory_order_release);
}

}  // namespace platform::foundation
