/*
 * Checks how a segmented control shares its width among its segments. One test sets a growth
 * factor and resizes, expecting widths that form a geometric series filling the control. The other
 * sets widths by hand, lets awakeFromNib() measure the spare room, and expects that room to
 * survive a later resize.
 */
#include "library/controls/VXSegmentedControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> widths(const VXSegmentedControl &control)
{
    std::vector<double> result;
    for (int index = 0; index < control.segmentCount(); ++index)
        result.push_back(control.widthForSegment(index));
    return result;
}

TEST(GrowingSegments, EachSegmentIsTheGrowthFactorTimesTheOneBefore)
{
    struct Case {
        double growth;
        int width;
        std::vector<double> expected;
    };
    // The first width is the total over 1 + g + g * g: growth 0.5 at 350 gives 350 / 1.75 = 200,
    // then 100 and 50.
    for (const Case &c : {Case{2, 300, {300.0 / 7, 600.0 / 7, 1200.0 / 7}}, Case{1, 300, {100, 100, 100}},
                          Case{0.5, 350, {200, 100, 50}}}) {
        SCOPED_TRACE(c.growth);
        VXSegmentedControl control;
        control.setSegmentCount(3);
        EXPECT_DOUBLE_EQ(control.growthFactor(), 1);
        EXPECT_DOUBLE_EQ(control.extraWidth(), 0) << "made in code, with no frame to measure";
        control.setGrowthFactor(c.growth);
        control.resize(c.width, 24);
        const std::vector<double> got = widths(control);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t index = 0; index < got.size(); ++index)
            EXPECT_NEAR(got[index], c.expected[index], 1e-9);
    }
}

TEST(GrowingSegments, RoomTheFileLeftBesideTheSegmentsStaysBesideThemAfterAResize)
{
    // As a file leaves it: two segments of 40 in a control 100 wide.
    VXSegmentedControl control;
    control.setSegmentCount(2);
    control.setWidth(40, 0);
    control.setWidth(40, 1);
    control.resize(100, 24);
    // Has to follow the widths and the resize, as the extra width comes from them: 100 - 2 * 40 =
    // 20.
    control.awakeFromNib();
    EXPECT_DOUBLE_EQ(control.extraWidth(), 20);

    control.resize(200, 24);
    // The 20 come off first: (200 - 20) / 2 = 90.
    EXPECT_EQ(widths(control), std::vector<double>({90, 90}));
    EXPECT_EQ(control.rectForSegment(1).right(), 180);
}

}  // namespace
