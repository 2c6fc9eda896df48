#include "library/compositing/ProjectionFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Row-vector matrix with the field names of the 3-D transform type.
struct Matrix {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
};

} // namespace

TEST(Projection, ProjectsLocationUnitsOntoTheCanvas)
{
    const double d = 2.5;
    for (double z : {-10.0, 0.0, 2.0}) {
        const QPointF centre = VXProjectPoint({0, 0, z}, d, 1.5);
        EXPECT_EQ(centre.x(), 0.5);
        EXPECT_EQ(centre.y(), 0.5);
    }
    const QPointF right = VXProjectPoint({1, 0, 0}, d, 1.5);
    EXPECT_EQ(right.x(), 1);
    EXPECT_EQ(right.y(), 0.5);
    // The top edge in location units (y = 1/r) reaches the top of the canvas.
    EXPECT_DOUBLE_EQ(VXProjectPoint({0, 1 / 1.5, 0}, d, 1.5).y(), 1);
    // Nearer points spread further from the centre.
    EXPECT_GT(VXProjectPoint({0.5, 0, 1}, d, 1).x(), VXProjectPoint({0.5, 0, 0}, d, 1).x());
}

TEST(Projection, PlanePointsFollowTheTransform)
{
    const VXPoint3D origin = VXPlanePointTo3D(QPointF(0, 0), QPointF(0.5, 0.5), 0, 1.5, Matrix());
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(origin.z, 0);

    Matrix quarterTurnAboutY;  // x goes into -z
    quarterTurnAboutY.m11 = 0;
    quarterTurnAboutY.m13 = -1;
    quarterTurnAboutY.m41 = 0.1;
    quarterTurnAboutY.m43 = 0.2;
    const VXPoint3D p = VXPlanePointTo3D(QPointF(0.25, 0.3), QPointF(0.75, 0.25), 0.5, 2, quarterTurnAboutY);
    EXPECT_DOUBLE_EQ(p.x, 2 * 0.25 + 0.1);
    EXPECT_DOUBLE_EQ(p.y, 2 * (0.25 - 0.5) / 2 + 0.3);
    EXPECT_DOUBLE_EQ(p.z, 2 * 0.5 - 0.5 + 0.2);

    const VXPoint3D v = VXTransformPlaneVector(quarterTurnAboutY, 2, 3);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 3);
    EXPECT_EQ(v.z, -2);
}

TEST(Projection, UnprojectingFindsTheMovesThatReachTheTarget)
{
    const VXPoint3D zero{0, 0, 0};
    EXPECT_DOUBLE_EQ(VXUnprojectPoint(zero, {1, 0, 0}, QPointF(0.75, 0.5), 2.5, 1.5).x(), 0.25);

    // For any direction, moving by the answer lands on the target's x and y.
    const double d = 3, r = 1.6;
    const VXPoint3D p{0.2, -0.1, 0.4};
    const QPointF target(0.8, 0.3);
    for (const VXPoint3D& v : {VXPoint3D{1, 0, 0}, VXPoint3D{1, 0, 0.3}, VXPoint3D{0.5, 1, -0.2}}) {
        const double s2 = 2 * VXUnprojectPoint(p, v, target, d, r).x();
        EXPECT_NEAR(VXProjectPoint({p.x + s2 * v.x, p.y, p.z + s2 * v.z * d}, d, r).x(), target.x(), 1e-12);
    }
    for (const VXPoint3D& v : {VXPoint3D{0, 1, 0}, VXPoint3D{0, 1, 0.3}, VXPoint3D{0.5, 1, -0.2}}) {
        const double t2 = 2 * VXUnprojectPoint(p, v, target, d, r).y() / r;
        EXPECT_NEAR(VXProjectPoint({p.x, p.y + t2 * v.y, p.z + t2 * v.z * d}, d, r).y(), target.y(), 1e-12);
    }
}
