#include "application/scene/LMUniqueId.h"

#include "Tessarine/foundation/RunningIdentifiers.h"

#include <QMutex>
#include <QMutexLocker>

QString LMUniqueId::nextIdName()
{
    // The framework's running identifier counts; the counter is ours, so we serialise its use.
    static QMutex lock;
    static qint64 counter = 1;
    const QMutexLocker locker(&lock);
    return QString::number(Tessarine::nextID(counter));
}
