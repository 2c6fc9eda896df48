#include "platform/controls/Animator.h"

#include "platform/appkit/View.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/ClipView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <QHash>

#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

namespace platform::controls {

namespace {

enum class Property { Frame, Alpha, BoundsOrigin, MaximumWidth, MaximumHeight };
using Values = std::array<double, 4>;

struct Running {
    QPointer<QWidget> target;
    const QWidget *key;  // the target's address, also once it is gone
    Property property;
    Values from;
    Values to;
    double start;
    double duration;
    animation::TimingFunction timing;
    std::shared_ptr<AnimationContext::Completion> completion;
    std::uint64_t serial = 0;  // tells a restarted animation of the same view and property apart
};

Values frameValues(const QRectF &rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }
QRectF frameOf(const Values &v) { return {v[0], v[1], v[2], v[3]}; }

Values currentValues(QWidget *target, Property property)
{
    switch (property) {
    case Property::Frame: return frameValues(QRectF(target->geometry()));
    case Property::Alpha: {
        auto *view = qobject_cast<appkit::View *>(target);
        return {view ? view->alphaValue() : 1.0, 0, 0, 0};
    }
    case Property::BoundsOrigin: {
        auto *clip = qobject_cast<ClipView *>(target);
        const QPointF origin = clip ? clip->boundsOrigin() : QPointF();
        return {origin.x(), origin.y(), 0, 0};
    }
    case Property::MaximumWidth: return {double(target->maximumWidth()), 0, 0, 0};
    case Property::MaximumHeight: return {double(target->maximumHeight()), 0, 0, 0};
    }
    return {};
}

void apply(QWidget *target, Property property, const Values &v, bool final)
{
    switch (property) {
    case Property::Frame: {
        // Rounded edges rather than rounded origin and size, so that a growing frame never
        // jitters by a pixel at its far edge.
        const QRectF frame = frameOf(v);
        const QRect pixels = final ? frame.toRect()
                                   : QRect(QPoint(qRound(frame.left()), qRound(frame.top())),
                                           QPoint(qRound(frame.right()) - 1, qRound(frame.bottom()) - 1));
        target->setGeometry(pixels);
        break;
    }
    case Property::Alpha:
        if (auto *view = qobject_cast<appkit::View *>(target))
            view->setAlphaValue(v[0]);
        break;
    case Property::BoundsOrigin:
        if (auto *clip = qobject_cast<ClipView *>(target))
            clip->setBoundsOrigin({v[0], v[1]});
        break;
    case Property::MaximumWidth: target->setMaximumWidth(std::max(0, int(qRound(v[0])))); break;
    case Property::MaximumHeight: target->setMaximumHeight(std::max(0, int(qRound(v[0])))); break;
    }
}

// Runs every view animation on one timer that steps while anything runs.
class Engine {
public:
    // Never destroyed: animations still running at exit must not queue their completions on a
    // timer system that is already gone.
    static Engine &shared()
    {
        static Engine *engine = new Engine;
        return *engine;
    }

    void start(QWidget *target, Property property, const Values &to)
    {
        if (!target)
            return;
        stop(target, property);
        const AnimationContext &group = AnimationContext::current();
        if (group.duration() <= 0) {
            apply(target, property, to, true);
            return;
        }
        const auto added = m_running.insert(m_running.end(),
                                            {target, target, property, currentValues(target, property), to,
                                             foundation::Clock::current().now(), group.duration(),
                                             group.timingFunction(), group.completionToken(), ++m_serial});
        m_byTarget.insert(key(target, property), added);
        if (!m_timer || !m_timer->isValid())
            m_timer = foundation::Timer::schedule(1.0 / 60.0, true, [this](foundation::Timer &) { step(); });
    }

    const Running *find(const QWidget *target, Property property) const
    {
        const auto found = m_byTarget.constFind(key(target, property));
        if (found == m_byTarget.constEnd() || (*found)->target != target)
            return nullptr;
        return &**found;
    }

private:
    // Running animations in the order they started; the index finds one by its view and property
    // without a walk along the list, which grids of thousands of items ask for item by item.
    using List = std::list<Running>;
    using Key = std::pair<const QWidget *, int>;
    static Key key(const QWidget *target, Property property) { return {target, int(property)}; }

    List::iterator erase(List::iterator it)
    {
        const auto indexed = m_byTarget.constFind(key(it->key, it->property));
        if (indexed != m_byTarget.constEnd() && *indexed == it)
            m_byTarget.erase(indexed);
        return m_running.erase(it);
    }

    void stop(QWidget *target, Property property)
    {
        const auto found = m_byTarget.constFind(key(target, property));
        if (found != m_byTarget.constEnd())
            erase(*found);
    }

    void step()
    {
        const double now = foundation::Clock::current().now();
        // Every value is worked out before any is applied: applying one may start, replace or
        // stop animations (a view's move lays out others), which must not happen while the list
        // is walked.
        struct Step {
            const QWidget *key;
            Property property;
            std::uint64_t serial;
            Values value;
        };
        std::vector<Step> steps;
        std::vector<Running> finished;
        for (auto it = m_running.begin(); it != m_running.end();) {
            if (!it->target) {
                it = erase(it);
                continue;
            }
            const double progress = std::min(1.0, (now - it->start) / it->duration);
            if (progress >= 1.0) {
                finished.push_back(*it);
                it = erase(it);
                continue;
            }
            const double eased = it->timing.valueAt(progress);
            Values value;
            for (std::size_t i = 0; i < value.size(); ++i)
                value[i] = it->from[i] + (it->to[i] - it->from[i]) * eased;
            steps.push_back({it->key, it->property, it->serial, value});
            ++it;
        }
        for (const Step &next : steps) {
            // Only an animation still running as it was: one replaced meanwhile has set its own.
            const auto found = m_byTarget.constFind(key(next.key, next.property));
            if (found != m_byTarget.constEnd() && (*found)->serial == next.serial && (*found)->target)
                apply((*found)->target, next.property, next.value, false);
        }
        for (const Running &done : finished) {
            if (done.target)
                apply(done.target, done.property, done.to, true);
        }
        finished.clear();  // lets go of the group tokens: completions are queued now
        if (m_running.empty() && m_timer) {
            m_timer->invalidate();
            m_timer.reset();
        }
    }

    List m_running;
    QHash<Key, List::iterator> m_byTarget;
    std::uint64_t m_serial = 0;
    std::shared_ptr<foundation::Timer> m_timer;
};

}  // namespace

void Animator::setFrame(const QRectF &frame)
{
    Engine::shared().start(m_target, Property::Frame, frameValues(frame));
}

void Animator::setFrameOrigin(const QPointF &origin)
{
    if (m_target)
        setFrame(QRectF(origin, targetFrame(m_target).size()));
}

void Animator::setFrameSize(const QSizeF &size)
{
    if (m_target)
        setFrame(QRectF(targetFrame(m_target).topLeft(), size));
}

void Animator::setAlphaValue(double alpha)
{
    Engine::shared().start(m_target, Property::Alpha, {qBound(0.0, alpha, 1.0), 0, 0, 0});
}

void Animator::setBoundsOrigin(const QPointF &origin)
{
    Engine::shared().start(m_target, Property::BoundsOrigin, {origin.x(), origin.y(), 0, 0});
}

void Animator::setMaximumLength(Qt::Orientation orientation, double length)
{
    Engine::shared().start(m_target, orientation == Qt::Vertical ? Property::MaximumHeight : Property::MaximumWidth,
                           {std::min(length, double(QWIDGETSIZE_MAX)), 0, 0, 0});
}

QRectF Animator::targetFrame(const QWidget *widget)
{
    if (const Running *running = Engine::shared().find(widget, Property::Frame))
        return frameOf(running->to);
    return QRectF(widget->geometry());
}

bool Animator::isAnimating(const QWidget *widget)
{
    for (Property property : {Property::Frame, Property::Alpha, Property::BoundsOrigin, Property::MaximumWidth,
                              Property::MaximumHeight}) {
        if (Engine::shared().find(widget, property))
            return true;
    }
    return false;
}

double Animator::resizeTime(const QRectF &from, const QRectF &to)
{
    const double travel = std::max({std::abs(from.left() - to.left()), std::abs(from.top() - to.top()),
                                    std::abs(from.right() - to.right()), std::abs(from.bottom() - to.bottom())});
    return 0.2 * travel / 150.0;
}

}  // namespace platform::controls
