#pragma once

// A running identifier kept in a counter the caller owns, and uniform random numbers. The caller
// serialises access to its counter.

#include <QtGlobal>

namespace Tessarine {

// Adds 1 and returns the new value: the first call on a counter at 0 gives 1. Throws
// std::overflow_error rather than hand out an identifier twice when the counter is at its limit.
qint64 nextID(qint64& counter);
// Raises the counter to an identifier already in use, so that nextID() gives a value above it.
void registerID(qint64& counter, qint64 identifier);

// Uniform in 0..<bound; 0 for the bounds 0 and 1.
quint32 randomUniform(quint32 bound);
// Uniform in [0, 1).
double randomUniform();
double randomUniform(double bound);
// lower + (upper - lower) * u with u in [0, 1).
double random(double lower, double upper);

} // namespace Tessarine
