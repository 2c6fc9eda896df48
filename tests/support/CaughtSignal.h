#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// True once the process has a handler of its own for the signal, as the kernel says: a program
// arms its handlers when it is ready, so reading this avoids guessing how long a start takes.
inline bool catchesSignal(qint64 processId, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (signalNumber - 1)) & 1U;
        }
    }
    return false;
}

}  // namespace testsupport
