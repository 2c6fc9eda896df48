#pragma once

#include <QByteArray>

#include <array>
#include <atomic>

namespace platform::foundation {

// The last lines the program logged, kept in fixed memory so that a report written while the
// program dies can still name them: writing them out allocates nothing and takes no lock.
// Lines are added from any thread; each is cut to its first lineCapacity - 1 bytes.
class RecentLogLines {
public:
    static constexpr int lineCount = 64;
    static constexpr int lineCapacity = 512;

    // The one ring the program's log and message handler feed.
    static RecentLogLines &shared();

    void append(const QByteArray &line);
    // The lines, oldest first, one per line, to the file descriptor. Async-signal-safe: a line
    // being added meanwhile may come out half old, half new, never beyond its slot.
    void writeTo(int fileDescriptor) const;
    // For tests: forgets every line.
    void clear();

private:
    struct Slot {
        std::array<char, lineCapacity> text{};
        std::atomic<int> length{0};
    };

    std::array<Slot, lineCount> m_slots;
    // How many lines were ever added; the next one goes to slot m_added % lineCount.
    std::atomic<unsigned> m_added{0};
};

}  // namespace platform::foundation
