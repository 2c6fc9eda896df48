/*
 * Solves a cubic Bezier curve for its value at a given time. valueAt() treats x as time and y as
 * value: it searches for the parameter s whose x equals t, then evaluates y there. The named
 * curves just supply control points.
 */
#include "platform/animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform::animation {

namespace {

// One coordinate of the Bezier curve with end points 0 and 1.
double bezier(double s, double c1, double c2)
{
    const double r = 1 - s;
    return 3 * r * r * s * c1 + 3 * r * s * s * c2 + s * s * s;
}

double bezierSlope(double s, double c1, double c2)
{
    const double r = 1 - s;
    return 3 * r * r * c1 + 6 * r * s * (c2 - c1) + 3 * s * s * (1 - c2);
}

}  // namespace

// With both x coordinates inside 0...1, x never falls as s grows, which the bisection in valueAt()
// relies on; y is left free so that a value can overshoot.
TimingFunction::TimingFunction(double c1x, double c1y, double c2x, double c2y)
    : m_c1x(std::clamp(c1x, 0.0, 1.0)), m_c1y(c1y), m_c2x(std::clamp(c2x, 0.0, 1.0)), m_c2y(c2y)
{
}

TimingFunction TimingFunction::linear() { return {}; }
TimingFunction TimingFunction::easeIn() { return {0.42, 0, 1, 1}; }
TimingFunction TimingFunction::easeOut() { return {0, 0, 0.58, 1}; }
TimingFunction TimingFunction::easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
TimingFunction TimingFunction::standard() { return {0.25, 0.1, 0.25, 1}; }

double TimingFunction::valueAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    // Equal coordinates make x(s) and y(s) one polynomial, so y is t.
    if (m_c1x == m_c1y && m_c2x == m_c2y)
        return t;
    // Find the curve parameter whose x is t: Newton steps, then bisection if they stall.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(s, m_c1x, m_c2x) - t;
        if (std::abs(error) < 1e-12)
            return bezier(s, m_c1y, m_c2y);
        const double slope = bezierSlope(s, m_c1x, m_c2x);
        // Dividing by a slope near zero would throw s far away.
        if (std::abs(slope) < 1e-9)
            break;
        s -= error / slope;
        if (s < 0 || s > 1)
            break;
    }
    double low = 0, high = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(s, m_c1x, m_c2x);
        if (std::abs(x - t) < 1e-12)
            break;
        (x < t ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(s, m_c1y, m_c2y);
}

}  // namespace platform::animation
