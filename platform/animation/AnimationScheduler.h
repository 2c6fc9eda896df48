#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace platform::animation {

class Layer;

// Moves every running animation along the foundation clock and tells observers (the views that
// show layer trees) when a new frame is due: after each step while animations run, and once
// after any change of a layer. A timer steps about sixty times a second while something runs;
// tests step by hand with advance() after moving a manual clock. Main thread only.
class AnimationScheduler {
public:
    static AnimationScheduler &shared();

    // Ends the animations whose time is over (stop handlers, then transaction completions) and
    // asks for a frame.
    void advance();
    bool isRunning() const { return !m_layers.empty(); }

    using FrameObserver = std::function<void()>;
    int addFrameObserver(FrameObserver observer);
    void removeFrameObserver(int id);
    // Coalesces into one frame notice on the next pass of the event loop.
    void setNeedsFrame();

    // Kept by Layer.
    void layerDidAddAnimation(Layer *layer);
    void layerWillGoAway(Layer *layer);

private:
    AnimationScheduler() = default;
    void notifyFrameObservers();
    void startTimer();

    std::vector<Layer *> m_layers;
    std::vector<std::pair<int, FrameObserver>> m_observers;
    int m_nextObserverId = 1;
    bool m_frameQueued = false;
    QPointer<QTimer> m_timer;
};

}  // namespace platform::animation
