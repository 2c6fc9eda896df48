#include "Tessarine/views/VXConnectingTabsGeometry.h"

#include <gtest/gtest.h>

using Tessarine::VXConnectingTabsGeometry;

TEST(ConnectingTabsGeometry, ThreeTabsOver300PointsWithTheMiddleOneSelected)
{
    const VXConnectingTabsGeometry strip(300, 24, 3, 4, 1);
    EXPECT_DOUBLE_EQ(strip.columnWidth(), 100);
    EXPECT_DOUBLE_EQ(strip.shapeHeight(), 29);
    const double edges[][2] = {{-0.5, 100.5}, {100.5, 200.5}, {200.5, 300.5}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(strip.left(k), edges[k][0]) << k;
        EXPECT_DOUBLE_EQ(strip.right(k), edges[k][1]) << k;
    }
    EXPECT_EQ(strip.shapeRect(0), QRectF(-4.5, 0.5, 105, 29));
    EXPECT_EQ(strip.shapeRect(1), QRectF(100.5, 0.5, 100, 29));
    EXPECT_EQ(strip.shapeRect(2), QRectF(200.5, 0.5, 104, 29));
    EXPECT_EQ(strip.sideShapes(), (QList<QRectF>{QRectF(-4, 0.5, 103.5, 29), QRectF(199.5, 0.5, 104.5, 29)}));
    EXPECT_TRUE(strip.hasSeparator(0)) << "at -0.5, outside the visible area";
    EXPECT_FALSE(strip.hasSeparator(2)) << "none right of the selected tab";
}

TEST(ConnectingTabsGeometry, EdgeCasesOfTheSelectionAndTheCount)
{
    EXPECT_TRUE(VXConnectingTabsGeometry(300, 24, 0, 4, 0).sideShapes().isEmpty()) << "no names, no shapes";
    EXPECT_EQ(VXConnectingTabsGeometry(300, 24, 3, 4, -1).sideShapes(),
              (QList<QRectF>{QRectF(-0.5, 0.5, 304.5, 29)}))
        << "nothing selected: one shape over the whole width";
    const VXConnectingTabsGeometry single(120, 24, 1, 4, -1);
    EXPECT_EQ(single.shapeRect(0), QRectF(-4.5, 0.5, 125, 29)) << "a lone tab reaches out on the left only";
}

TEST(ConnectingTabsGeometry, AReleaseSelectsTheTabUnderItClampedToTheStrip)
{
    struct Case {
        double x;
        std::optional<int> tab;
    };
    const Case cases[] = {{0, 0}, {99.9, 0}, {100, 1}, {300, 2}, {350, 2}, {-20, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(VXConnectingTabsGeometry::tabAt(c.x, 300, 3), c.tab) << c.x;
    EXPECT_EQ(VXConnectingTabsGeometry::tabAt(10, 0, 3), std::nullopt) << "a strip without width";
}
