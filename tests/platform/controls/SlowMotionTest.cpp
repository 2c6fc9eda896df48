#include "platform/controls/SlowMotion.h"

#include <gtest/gtest.h>

using platform::controls::SlowMotion;

TEST(SlowMotion, OnlyShiftAloneSlowsAnimationsDown)
{
    struct Case {
        Qt::KeyboardModifiers held;
        double expected;
    };
    const Case cases[] = {
        {Qt::NoModifier, 1.0},
        {Qt::ShiftModifier, 10.0},
        {Qt::ShiftModifier | Qt::ControlModifier, 1.0},
        {Qt::AltModifier, 1.0},
    };
    for (const Case &test : cases) {
        SlowMotion::setModifierSource([&] { return test.held; });
        EXPECT_EQ(SlowMotion::duration(1.0, 10.0), test.expected) << int(test.held);
    }
    SlowMotion::setModifierSource({});
}
