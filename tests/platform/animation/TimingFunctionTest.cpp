#include "platform/animation/TimingFunction.h"

#include <gtest/gtest.h>

using platform::animation::TimingFunction;

TEST(TimingFunction, NamedCurves)
{
    struct Case {
        const char *name;
        TimingFunction function;
        double time;
        double expected;
    } cases[] = {
        {"linear middle", TimingFunction::linear(), 0.3, 0.3},
        {"ease in starts slowly", TimingFunction::easeIn(), 0.5, 0.3153},
        {"ease out ends slowly", TimingFunction::easeOut(), 0.5, 0.6847},
        {"ease in-out is symmetric", TimingFunction::easeInEaseOut(), 0.5, 0.5},
        {"standard runs ahead at the middle", TimingFunction::standard(), 0.5, 0.8024},
        {"clamped below", TimingFunction::easeIn(), -1, 0},
        {"clamped above", TimingFunction::easeOut(), 2, 1},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(c.function.valueAt(c.time), c.expected, 1e-3) << c.name;
}

TEST(TimingFunction, EndsAreFixedAndTheCurveNeverRunsBackwards)
{
    const TimingFunction curves[] = {TimingFunction::easeIn(), TimingFunction::easeOut(),
                                     TimingFunction::easeInEaseOut(), TimingFunction::standard(),
                                     TimingFunction(0.9, 0.1, 0.1, 0.9)};
    for (const TimingFunction &curve : curves) {
        EXPECT_NEAR(curve.valueAt(0), 0, 1e-9);
        EXPECT_NEAR(curve.valueAt(1), 1, 1e-9);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double value = curve.valueAt(i / 100.0);
            EXPECT_GE(value, previous - 1e-9);
            previous = value;
        }
    }
}
