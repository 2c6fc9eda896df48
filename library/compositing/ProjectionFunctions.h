#pragma once

// The canvas's perspective projection, shared by the filters and holder views; the rectangle
// arithmetic and interpolation they use sit with the interface kit's (RectangleFunctions.h).
//
// Two coordinate systems: unit-square canvas coordinates (0 to 1 across the canvas, (0.5, 0.5)
// the centre) and location units (x from -1 to 1 across the width, y from -1/r to 1/r across
// the height, z towards the viewer, r = width / height). The eye sits at z = d, d being the
// depth factor (cotangent of half the horizontal field of view). Nothing is checked: callers
// keep points in front of the eye (z < d), d > 0 and directions not along the line of sight.

#include "library/resources/RectangleFunctions.h"
#include "platform/animation/Transform3D.h"

#include <QPointF>
#include <QRectF>

struct VXPoint3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A holder's turn by its three angles in degrees, as its layer shows it on the canvas: a point of
// its plane is turned first about x, then about y, then about z. The export draws the holder's
// sprite with the same turn, so that the two never disagree.
platform::animation::Transform3D VXRotationTransform(double xDegrees, double yDegrees, double zDegrees);

// The perspective projection of a point in location units onto the canvas (unit square).
QPointF VXProjectPoint(const VXPoint3D& p, double depthFactor, double aspectRatio);

// The in-plane vector (x, y) turned by a row-vector 4x4 transform (fields m11 ... m44).
template <typename Transform3D>
VXPoint3D VXTransformPlaneVector(const Transform3D& m, double x, double y)
{
    return {x * m.m11 + y * m.m21, x * m.m12 + y * m.m22, x * m.m13 + y * m.m23};
}

// A point of a holder's plane in location units: the offset (unit-square units) from the
// centre (unit-square coordinates, depth cz) turned by the transform and moved by its
// translation row.
template <typename Transform3D>
VXPoint3D VXPlanePointTo3D(const QPointF& offset, const QPointF& center, double cz, double aspectRatio,
    const Transform3D& m)
{
    const double a = 2 * offset.x();
    const double b = 2 * offset.y() / aspectRatio;
    const VXPoint3D turned = VXTransformPlaneVector(m, a, b);
    return {2 * (center.x() - 0.5) + turned.x + m.m41, 2 * (center.y() - 0.5) / aspectRatio + turned.y + m.m42,
        2 * cz + turned.z + m.m43};
}

// The moves (s, t) in unit-square units along the direction that bring the point under the
// canvas target, horizontally and vertically.
QPointF VXUnprojectPoint(const VXPoint3D& p, const VXPoint3D& direction, const QPointF& target, double depthFactor,
    double aspectRatio);
