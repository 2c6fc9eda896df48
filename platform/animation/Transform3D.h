#pragma once

#include <QMetaType>
#include <QPointF>
#include <QTransform>

#include <optional>

namespace platform::animation {

// A 4x4 transform in double precision that acts on row vectors: (x, y, z, 1) times the matrix.
// The fourth row (m41, m42, m43) is the translation and m34 is the perspective entry, so a
// sublayer transform with m34 = -1/d shows its sublayers as seen by an eye d in front of them.
// "A then B" is A.concatenated(B); translated(), scaled() and rotated() apply the new step
// before the receiver, so the step acts on the receiver's own (inner) coordinates.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    // A point after the transform, before the division by w.
    struct Homogeneous {
        double x = 0, y = 0, z = 0, w = 1;
        QPointF projected() const { return {x / w, y / w}; }
    };

    static Transform3D identity() { return {}; }
    static Transform3D translation(double tx, double ty, double tz = 0);
    static Transform3D scale(double sx, double sy, double sz = 1);
    // Rotation by angle (radians) about the axis (x, y, z); a zero axis gives the identity.
    static Transform3D rotation(double angle, double x, double y, double z);
    static Transform3D fromAffine(const QTransform &affine);

    Transform3D translated(double tx, double ty, double tz = 0) const;
    Transform3D scaled(double sx, double sy, double sz = 1) const;
    Transform3D rotated(double angle, double x, double y, double z) const;
    Transform3D concatenated(const Transform3D &then) const;
    std::optional<Transform3D> inverted() const;

    bool isIdentity() const;
    // True when the transform only moves, turns, scales or shears within the plane.
    bool isAffine() const;
    QTransform toAffine() const;
    // The homography that takes the plane z = 0 into the plane z = 0 after the transform
    // (the depth of the result is dropped, as when a layer is flattened into its superlayer).
    QTransform planeTransform() const;

    Homogeneous map(double x, double y, double z = 0) const;

    double element(int row, int column) const;  // both 1...4
    void setElement(int row, int column, double value);

    bool operator==(const Transform3D &other) const = default;
};

// Close to equal, element by element.
bool fuzzyCompare(const Transform3D &a, const Transform3D &b, double tolerance = 1e-9);

}  // namespace platform::animation

Q_DECLARE_METATYPE(platform::animation::Transform3D)
