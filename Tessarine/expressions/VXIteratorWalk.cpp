#include "Tessarine/expressions/VXIteratorWalk.h"

#include "Tessarine/expressions/VXIteratorValue.h"

namespace Tessarine {

VXIteratorWalk::VXIteratorWalk(std::shared_ptr<VXIteratorValue> iterator, qint64 first, std::optional<qint64> steps,
                               double start, double stepSize)
    : m_iterator(std::move(iterator)), m_index(first), m_steps(steps), m_start(start), m_stepSize(stepSize)
{
}

std::optional<double> VXIteratorWalk::next()
{
    if (!m_steps || m_index > *m_steps)
        return std::nullopt;
    // The first value is the start itself, also when a count of 0 makes the step size undefined.
    const double value = m_index == 0 ? m_start : m_start + m_stepSize * double(m_index);
    ++m_index;
    m_iterator->setValue(value);
    return value;
}

} // namespace Tessarine
