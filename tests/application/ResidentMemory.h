#pragma once

// The memory this process holds in RAM, as the kernel counts it in /proc/self/status: a bound
// the tests of typed numbers hold the program to, read at once and never waited for.
#include <QFile>

namespace applicationtest {

// The status entry's kilobytes in bytes, -1 where it cannot be read.
inline qint64 statusBytes(const QByteArray &entry)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(entry))
            return line.mid(entry.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

inline qint64 residentBytes()
{
    return statusBytes("VmRSS:");
}

// The most held at once since the start, or since resetPeakResident().
inline qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

// Starts the peak again from what is held now, so that what an earlier test held does not
// count; false where the kernel does not let the process do it.
inline bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Two gigabytes, the most any number typed may take the program to.
inline constexpr qint64 residentBound = qint64(2) << 30;

}  // namespace applicationtest
