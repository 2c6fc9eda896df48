#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace platform::foundation {
class Timer;
}

// Moves an alpha value to a target over a duration on the current clock, so tests move time
// themselves. A new fade starts from wherever the running one had got to and replaces it: a hide
// asked for during a show ends hidden.
class VXAlphaFade : public QObject {
    Q_OBJECT
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    VXAlphaFade(Getter alpha, Setter setAlpha, QObject *parent = nullptr);
    ~VXAlphaFade() override;

    // `finished` runs once the target is reached, not when a later fade replaces this one.
    void fadeTo(double alpha, double duration, std::function<void()> finished = {});
    void stop();
    // Where the alpha is heading: a fade under way counts as done.
    double target() const { return m_target; }
    void setTarget(double alpha) { m_target = alpha; }

private:
    Getter m_alpha;
    Setter m_setAlpha;
    double m_target = 0.0;
    std::shared_ptr<platform::foundation::Timer> m_timer;
};
