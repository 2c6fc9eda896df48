/*
 * Steps the layers that have running animations from a timer, and passes frame notices to
 * observers. A layer enters the list when it gains an animation and leaves it when
 * advanceAnimations() returns false or the layer goes away; the timer stops at the first step that
 * leaves the list empty. The listed pointers are not owned, so a layer has to be reported to
 * layerWillGoAway() before it is destroyed.
 */
#include "platform/animation/AnimationScheduler.h"

#include "platform/animation/Layer.h"
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace platform::animation {

AnimationScheduler &AnimationScheduler::shared()
{
    static AnimationScheduler scheduler;
    return scheduler;
}

void AnimationScheduler::advance()
{
    const double now = foundation::Clock::current().now();
    // A stop handler may add or remove animations and layers: work on a copy.
    const std::vector<Layer *> layers = m_layers;
    for (Layer *layer : layers) {
        // A handler run for an earlier layer may have destroyed this one, so the live list is
        // asked before the pointer is used.
        if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
            continue;
        if (!layer->advanceAnimations(now))
            m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
    }
    if (m_layers.empty() && m_timer)
        m_timer->stop();
    notifyFrameObservers();
}

int AnimationScheduler::addFrameObserver(FrameObserver observer)
{
    m_observers.emplace_back(m_nextObserverId, std::move(observer));
    return m_nextObserverId++;
}

void AnimationScheduler::removeFrameObserver(int id)
{
    // Ids grow with each registration, so the list is sorted by id.
    const auto found = std::lower_bound(m_observers.begin(), m_observers.end(), id,
                                        [](const auto &entry, int wanted) { return entry.first < wanted; });
    if (found != m_observers.end() && found->first == id)
        m_observers.erase(found);
}

void AnimationScheduler::setNeedsFrame()
{
    if (m_frameQueued || m_observers.empty() || !QCoreApplication::instance())
        return;
    m_frameQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { notifyFrameObservers(); }, Qt::QueuedConnection);
}

void AnimationScheduler::notifyFrameObservers()
{
    // Cleared before the observers run, so that a change made by one of them can queue another
    // frame.
    m_frameQueued = false;
    const auto observers = m_observers;
    for (const auto &entry : observers)
        entry.second();
}

void AnimationScheduler::layerDidAddAnimation(Layer *layer)
{
    if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
        m_layers.push_back(layer);
    startTimer();
}

void AnimationScheduler::layerWillGoAway(Layer *layer)
{
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

void AnimationScheduler::startTimer()
{
    if (!QCoreApplication::instance())
        return;
    if (!m_timer) {
        // The application owns the timer; the QPointer turns null when it is destroyed, and the
        // next start then makes a new one.
        m_timer = new QTimer(QCoreApplication::instance());
        m_timer->setInterval(16);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] { advance(); });
    }
    if (!m_timer->isActive())
        m_timer->start();
}

}  // namespace platform::animation
