#pragma once

#include <QByteArray>
#include <QFile>

namespace benchmemory {

// The resident memory of the process in megabytes, from the line of /proc/self/status that
// starts with the field: "VmRSS:" for all of it, "RssAnon:" for the process's own memory only
// (not the pages of its libraries' files, such as the drawing driver's code), "VmHWM:" for the
// largest it has been.
inline double residentMegabytes(const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The file tells no size, so it is read whole rather than line by line.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the count of the largest resident memory ("VmHWM:") afresh from the present one.
inline void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

}  // namespace benchmemory
