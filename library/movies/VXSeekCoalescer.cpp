/*
 * Passes seeks to the issue callback and treats one as running until a zero timer fires.
 */
#include "library/movies/VXSeekCoalescer.h"

#include <QTimer>

#include <utility>

VXSeekCoalescer::VXSeekCoalescer(Issue issue, QObject *parent)
    : QObject(parent)
    , m_issue(std::move(issue))
{
}

void VXSeekCoalescer::seek(qint64 milliseconds, bool exact)
{
    if (m_seeking && !exact) {
        m_waiting = milliseconds;
        return;
    }
    // An exact seek lands later than any waiting one would.
    m_waiting.reset();
    issue(milliseconds);
}

void VXSeekCoalescer::reset()
{
    m_waiting.reset();
}

void VXSeekCoalescer::issue(qint64 milliseconds)
{
    const bool wasSeeking = m_seeking;
    m_seeking = true;
    m_issue(milliseconds);
    // An exact seek issued during a running one shares its timer.
    if (!wasSeeking)
        QTimer::singleShot(0, this, &VXSeekCoalescer::seekDone);
}

void VXSeekCoalescer::seekDone()
{
    // Cleared before issuing, so that the waiting seek starts a timer of its own.
    m_seeking = false;
    if (const std::optional<qint64> next = std::exchange(m_waiting, std::nullopt))
        issue(*next);
}
