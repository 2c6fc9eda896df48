#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

namespace Tessarine {

class VXIteratorValue;

// One walk over an iterator's range, its numbers fixed when it starts: each step writes its value
// into the iterator (which announces it) and yields it, until the walk is past its end. The walk
// holds its iterator, so it may go on after everyone else has let the iterator go.
class VXIteratorWalk {
public:
    VXIteratorWalk(std::shared_ptr<VXIteratorValue> iterator, qint64 first, std::optional<qint64> steps, double start,
                   double stepSize);

    std::optional<double> next();

private:
    std::shared_ptr<VXIteratorValue> m_iterator;
    qint64 m_index;
    const std::optional<qint64> m_steps;
    const double m_start;
    const double m_stepSize;
};

} // namespace Tessarine
