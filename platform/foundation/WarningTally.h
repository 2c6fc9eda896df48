#pragma once

#include <QString>

#include <vector>

namespace platform::foundation {

// Warnings about the many entries of one file, one line per kind: the first warning of a kind as
// it stands, with the number of further ones of that kind, written when the tally is written or
// goes. A file of a million overlapping cues logs a line per kind of fault, not a million lines.
class WarningTally {
public:
    WarningTally() = default;
    ~WarningTally();
    WarningTally(const WarningTally &) = delete;
    WarningTally &operator=(const WarningTally &) = delete;

    // `kind` tells warnings apart; the line, written as it stands at warning level, is made only
    // for the first of its kind.
    template <typename MakeLine>
    void add(int kind, MakeLine makeLine)
    {
        for (Entry &entry : m_entries) {
            if (entry.kind == kind) {
                ++entry.count;
                return;
            }
        }
        m_entries.push_back({kind, makeLine(), 1});
    }

    // Writes the lines so far, in the order their kinds first came, and starts again.
    void write();

private:
    struct Entry {
        int kind;
        QString line;
        qint64 count;
    };
    std::vector<Entry> m_entries;
};

}  // namespace platform::foundation
