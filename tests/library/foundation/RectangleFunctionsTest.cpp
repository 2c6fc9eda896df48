/*
 * Checks small geometry helpers against worked values: growing a rectangle, centring a square,
 * measuring the largest difference and interpolating points.
 */
#include "library/resources/RectangleFunctions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Compares each component by itself, because the equality operator of QRectF is tolerant and would
// let tiny differences pass.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_EQ(actual.x(), expected.x());
    EXPECT_EQ(actual.y(), expected.y());
    EXPECT_EQ(actual.width(), expected.width());
    EXPECT_EQ(actual.height(), expected.height());
}

} // namespace

TEST(RectangleFunctions, OutsetAndCentredSquare)
{
    expectRect(VXRectOutset(QRectF(10, 10, 20, 30), 2), QRectF(8, 8, 24, 34));
    // A negative outset shrinks: each side moves in by 0.5, so 20 becomes 19.
    expectRect(VXCGRectOutset(QRectF(10, 10, 20, 30), -0.5), QRectF(10.5, 10.5, 19, 29));

    struct Case { QRectF rect; QRectF square; };
    const Case cases[] = {
        {{0, 0, 100, 40}, {30, 0, 40, 40}},
        {{0, 0, 40, 100}, {0, 30, 40, 40}},
        {{5, 5, 10, 10}, {5, 5, 10, 10}},
        {{0, 0, 0, 10}, {0, 5, 0, 0}},
    };
    // The square takes the shorter side and is centred along the longer one: for 100 by 40, x is
    // (100 - 40) / 2 = 30. A zero width gives an empty square halfway down.
    for (const Case& c : cases) {
        expectRect(VXCenteredSquareInRect(c.rect), c.square);
        expectRect(VXCenteredSquareInCGRect(c.rect), c.square);
    }
}

TEST(RectangleFunctions, MaxDifferenceIgnoresNan)
{
    const QRectF r(1, 2, 3, 4);
    EXPECT_EQ(VXRectMaxDifference(r, r), 0);
    // The y values differ by 4 and the heights by 1, so the larger wins.
    EXPECT_EQ(VXRectMaxDifference(r, QRectF(1, -2, 3, 5)), 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(VXRectMaxDifference(QRectF(nan, 2, 3, 4), QRectF(100, 2, 3, 6)), 2);
}

TEST(RectangleFunctions, LerpExtrapolatesOutsideTheUnitRange)
{
    const QPointF p(0, 10), q(10, 20);
    struct Case { double t; QPointF expected; };
    // The parameter is not clamped: at -1 the point is 0 - 10 = -10 across.
    for (const Case& c : {Case{0, {0, 10}}, Case{1, {10, 20}}, Case{0.5, {5, 15}}, Case{-1, {-10, 0}}, Case{2, {20, 30}}}) {
        const QPointF point = VXPointLerp(p, q, c.t);
        EXPECT_EQ(point.x(), c.expected.x());
        EXPECT_EQ(point.y(), c.expected.y());
    }
}
