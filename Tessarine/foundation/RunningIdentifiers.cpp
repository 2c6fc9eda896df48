/*
 * Hands out rising identifiers from a caller's counter and draws uniform numbers from the system
 * generator. registerID() only ever raises the counter: at 5, registering 9 makes nextID() return
 * 10, while registering 3 changes nothing.
 */
#include "Tessarine/foundation/RunningIdentifiers.h"

#include <QRandomGenerator>

#include <limits>
#include <stdexcept>

namespace Tessarine {

qint64 nextID(qint64& counter)
{
    if (counter == std::numeric_limits<qint64>::max())
        throw std::overflow_error("running identifier exhausted");
    return ++counter;
}

void registerID(qint64& counter, qint64 identifier)
{
    if (identifier > counter)
        counter = identifier;
}

quint32 randomUniform(quint32 bound)
{
    if (bound <= 1)
        return 0;
    return QRandomGenerator::system()->bounded(bound);
}

double randomUniform()
{
    // The draw stops one below the divisor, which keeps the quotient under 1.
    return double(QRandomGenerator::system()->bounded(4294967295u)) / 4294967295.0;
}

double randomUniform(double bound) { return randomUniform() * bound; }

double random(double lower, double upper) { return lower + (upper - lower) * randomUniform(); }

} // namespace Tessarine
