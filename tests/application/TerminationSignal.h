#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

namespace applicationtest {

// True once the process catches SIGTERM, which the program arranges only after its main window
// is up. Reading the kernel's view avoids guessing how long start-up takes on a loaded machine.
inline bool catchesTerminate(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1U;
        }
    }
    return false;
}

}  // namespace applicationtest
