#pragma once

namespace platform::animation {

// The pacing of an animation: a cubic Bezier curve from (0, 0) to (1, 1) through two control
// points, read as progress of value over progress of time.
class TimingFunction {
public:
    TimingFunction() = default;  // linear
    TimingFunction(double c1x, double c1y, double c2x, double c2y);

    static TimingFunction linear();
    static TimingFunction easeIn();
    static TimingFunction easeOut();
    static TimingFunction easeInEaseOut();
    // The pacing of implicit animations.
    static TimingFunction standard();

    // Value progress at time progress t; t outside 0...1 is clamped.
    double valueAt(double t) const;

    bool operator==(const TimingFunction &other) const = default;

private:
    double m_c1x = 0, m_c1y = 0, m_c2x = 1, m_c2y = 1;
};

}  // namespace platform::animation
