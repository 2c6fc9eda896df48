#include "platform/animation/Transform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::animation::Transform3D;

namespace {

using std::numbers::pi;

QPointF mapped(const Transform3D &t, double x, double y, double z = 0)
{
    return t.map(x, y, z).projected();
}

}  // namespace

TEST(Transform3D, StepsActInTheOrderTheyAreWritten)
{
    struct Case {
        const char *name;
        Transform3D transform;
        QPointF point;
        QPointF expected;
    } cases[] = {
        {"translation", Transform3D::translation(10, -5), {1, 2}, {11, -3}},
        {"scale", Transform3D::scale(2, 3), {1, 2}, {2, 6}},
        {"quarter turn about z", Transform3D::rotation(pi / 2, 0, 0, 1), {1, 0}, {0, 1}},
        // translated() applies the new step first: scale, then move.
        {"scale then translate", Transform3D::translation(10, 0).scaled(2, 2), {1, 1}, {12, 2}},
        {"translate then scale", Transform3D::translation(10, 0).concatenated(Transform3D::scale(2, 2)), {1, 1}, {22, 2}},
        {"rotated acts before", Transform3D::translation(5, 0).rotated(pi / 2, 0, 0, 1), {1, 0}, {5, 1}},
        {"zero axis is no rotation", Transform3D::rotation(1.0, 0, 0, 0), {3, 4}, {3, 4}},
    };
    for (const Case &c : cases) {
        const QPointF result = mapped(c.transform, c.point.x(), c.point.y());
        EXPECT_NEAR(result.x(), c.expected.x(), 1e-12) << c.name;
        EXPECT_NEAR(result.y(), c.expected.y(), 1e-12) << c.name;
    }
}

TEST(Transform3D, RotationAboutYTurnsXIntoDepth)
{
    // Right-handed: a turn about y by +90 degrees takes +x to -z.
    const auto p = Transform3D::rotation(pi / 2, 0, 1, 0).map(1, 0, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.z, -1, 1e-12);
}

TEST(Transform3D, PerspectiveEntryEnlargesWhatComesCloser)
{
    Transform3D perspective;
    perspective.m34 = -1.0 / 500;
    EXPECT_EQ(perspective.element(3, 4), -1.0 / 500);
    // A point 100 nearer the eye appears 500/400 times as far from the centre.
    const QPointF near = mapped(perspective, 40, 0, 100);
    EXPECT_NEAR(near.x(), 50, 1e-12);
    const QPointF far = mapped(perspective, 40, 0, -500);
    EXPECT_NEAR(far.x(), 20, 1e-12);
}

TEST(Transform3D, InverseUndoesEveryKindOfStep)
{
    Transform3D perspective;
    perspective.m34 = -1.0 / 800;
    const Transform3D transforms[] = {
        Transform3D::translation(3, 4, 5),
        Transform3D::rotation(0.7, 1, 2, 3).translated(10, -20, 30).scaled(2, 0.5, 1),
        Transform3D::rotation(-1.1, 0, 1, 0).concatenated(perspective),
    };
    for (const Transform3D &t : transforms) {
        const auto inverse = t.inverted();
        ASSERT_TRUE(inverse);
        EXPECT_TRUE(fuzzyCompare(t.concatenated(*inverse), Transform3D::identity(), 1e-12));
    }
    EXPECT_FALSE(Transform3D::scale(1, 0, 1).inverted());
}

TEST(Transform3D, PlaneTransformAgreesWithTheFullMatrixOnThePlane)
{
    Transform3D perspective;
    perspective.m34 = -1.0 / 300;
    const Transform3D t = Transform3D::rotation(0.9, 1, 1, 0).translated(20, 30, 40).concatenated(perspective);
    const QTransform plane = t.planeTransform();
    for (const QPointF p : {QPointF(0, 0), QPointF(50, -20), QPointF(-80, 90)}) {
        const QPointF viaPlane = plane.map(p);
        const QPointF viaMatrix = mapped(t, p.x(), p.y());
        EXPECT_NEAR(viaPlane.x(), viaMatrix.x(), 1e-9);
        EXPECT_NEAR(viaPlane.y(), viaMatrix.y(), 1e-9);
    }
}

TEST(Transform3D, AffineTestAndConversion)
{
    const Transform3D flat = Transform3D::rotation(0.3, 0, 0, 1).translated(4, 5);
    EXPECT_TRUE(flat.isAffine());
    EXPECT_EQ(Transform3D::fromAffine(flat.toAffine()), flat);
    EXPECT_FALSE(Transform3D::rotation(0.3, 0, 1, 0).isAffine());
    EXPECT_FALSE(Transform3D::translation(0, 0, 1).isAffine());
    EXPECT_TRUE(Transform3D().isIdentity());
}
