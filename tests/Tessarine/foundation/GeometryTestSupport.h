/*
 * Lets geometry tests compare points, sizes and rectangles component by component and see both
 * values when they differ. The three comparisons go through sameNumber() and return an
 * AssertionResult, so EXPECT_TRUE prints their message, whose values are formatted by the PrintTo
 * overloads.
 */
#pragma once

// Exact comparisons of Qt geometry (Qt's own == is fuzzy) with readable failure text.

#include "Tessarine/foundation/PointOperations.h"
#include "Tessarine/foundation/RectOperations.h"
#include "Tessarine/foundation/SizeOperations.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo through the argument's namespace, so these overloads belong in the
// global one beside Qt's types.
inline void PrintTo(const QPointF& p, std::ostream* out) { *out << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSizeF& s, std::ostream* out) { *out << "(" << s.width() << " x " << s.height() << ")"; }
inline void PrintTo(const QRectF& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

inline bool sameNumber(double a, double b, double tolerance)
{
    // NaN matches only NaN. The == is needed for equal infinities, whose difference is NaN and
    // would fail the last test. The tolerance is inclusive: 1 and 1.5 match at 0.5.
    return (std::isnan(a) && std::isnan(b)) || a == b || std::abs(a - b) <= tolerance;
}

inline testing::AssertionResult samePoint(const QPointF& a, const QPointF& b, double tolerance = 0)
{
    if (sameNumber(a.x(), b.x(), tolerance) && sameNumber(a.y(), b.y(), tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " != " << testing::PrintToString(b);
}

inline testing::AssertionResult sameSize(const QSizeF& a, const QSizeF& b, double tolerance = 0)
{
    if (sameNumber(a.width(), b.width(), tolerance) && sameNumber(a.height(), b.height(), tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " != " << testing::PrintToString(b);
}

// Compares origin and signed size, not the area covered: (0, 0, 10, 10) and (10, 10, -10, -10)
// differ.
inline testing::AssertionResult sameRect(const QRectF& a, const QRectF& b, double tolerance = 0)
{
    if (sameNumber(a.x(), b.x(), tolerance) && sameNumber(a.y(), b.y(), tolerance)
        && sameNumber(a.width(), b.width(), tolerance) && sameNumber(a.height(), b.height(), tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " != " << testing::PrintToString(b);
}
