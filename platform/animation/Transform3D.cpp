/*
 * Builds, combines, inverts and applies 4x4 matrices for row vectors. Factories fill in the
 * entries that differ from the identity, and translated(), scaled() and rotated() go through
 * concatenated(). The matrix loops copy the named fields into a 0-based array and back through
 * element() and setElement(), which count from 1 and depend on the order of the fields.
 */
#include "platform/animation/Transform3D.h"

#include <cmath>

namespace platform::animation {

namespace {

using Elements = double[4][4];

void toArray(const Transform3D &t, Elements &out)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row][column] = t.element(row + 1, column + 1);
}

Transform3D fromArray(const Elements &in)
{
    Transform3D t;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            t.setElement(row + 1, column + 1, in[row][column]);
    return t;
}

}  // namespace

Transform3D Transform3D::translation(double tx, double ty, double tz)
{
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::scale(double sx, double sy, double sz)
{
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

// Rodrigues' formula, laid out for row vectors. A quarter turn about z gives m11 = 0 and m12 = 1,
// so (1, 0, 0) lands on (0, 1, 0).
Transform3D Transform3D::rotation(double angle, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return {};
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    Transform3D t;
    t.m11 = x * x * k + c;
    t.m12 = x * y * k + z * s;
    t.m13 = x * z * k - y * s;
    t.m21 = y * x * k - z * s;
    t.m22 = y * y * k + c;
    t.m23 = y * z * k + x * s;
    t.m31 = z * x * k + y * s;
    t.m32 = z * y * k - x * s;
    t.m33 = z * z * k + c;
    return t;
}

Transform3D Transform3D::fromAffine(const QTransform &affine)
{
    Transform3D t;
    t.m11 = affine.m11();
    t.m12 = affine.m12();
    t.m21 = affine.m21();
    t.m22 = affine.m22();
    t.m41 = affine.dx();
    t.m42 = affine.dy();
    return t;
}

// The new matrix goes on the left, so it meets the point first: scale(2, 2).translated(3, 0) gives
// m41 = 6, not 3.
Transform3D Transform3D::translated(double tx, double ty, double tz) const
{
    return translation(tx, ty, tz).concatenated(*this);
}

Transform3D Transform3D::scaled(double sx, double sy, double sz) const
{
    return scale(sx, sy, sz).concatenated(*this);
}

Transform3D Transform3D::rotated(double angle, double x, double y, double z) const
{
    return rotation(angle, x, y, z).concatenated(*this);
}

Transform3D Transform3D::concatenated(const Transform3D &then) const
{
    Elements a, b, r;
    toArray(*this, a);
    toArray(then, b);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[row][k] * b[k][column];
            r[row][column] = sum;
        }
    return fromArray(r);
}

std::optional<Transform3D> Transform3D::inverted() const
{
    // Gauss-Jordan elimination with partial pivoting.
    Elements a, inverse = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    toArray(*this, a);
    // Each pass turns one column of a into that of the identity; the same row operations build the
    // inverse beside it.
    for (int column = 0; column < 4; ++column) {
        // The largest remaining entry becomes the divisor, which limits rounding error and lets a
        // zero on the diagonal be swapped away.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::abs(a[row][column]) > std::abs(a[pivot][column]))
                pivot = row;
        // No usable pivot means the matrix is singular, as with scale(1, 0).
        if (std::abs(a[pivot][column]) < 1e-300)
            return std::nullopt;
        std::swap(a[pivot], a[column]);
        std::swap(inverse[pivot], inverse[column]);
        const double divisor = a[column][column];
        for (int k = 0; k < 4; ++k) {
            a[column][k] /= divisor;
            inverse[column][k] /= divisor;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = a[row][column];
            if (factor == 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= factor * a[column][k];
                inverse[row][k] -= factor * inverse[column][k];
            }
        }
    }
    return fromArray(inverse);
}

// Exact comparison: a full turn from rotation() can fail it by rounding, where fuzzyCompare()
// passes.
bool Transform3D::isIdentity() const
{
    return *this == Transform3D{};
}

bool Transform3D::isAffine() const
{
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1
           && m34 == 0 && m43 == 0 && m44 == 1;
}

// Drops the z and perspective entries without checking, so nothing is lost only when isAffine()
// holds.
QTransform Transform3D::toAffine() const
{
    return QTransform(m11, m12, m21, m22, m41, m42);
}

// Row 3 is left out because z is 0 on the way in, column 3 because the resulting depth is dropped;
// column 4 stays for the perspective division.
QTransform Transform3D::planeTransform() const
{
    return QTransform(m11, m12, m14, m21, m22, m24, m41, m42, m44);
}

// With m34 = -1/500 in an otherwise identity matrix, z = 250 gives w = 0.5, so projected() doubles
// x and y.
Transform3D::Homogeneous Transform3D::map(double x, double y, double z) const
{
    return {x * m11 + y * m21 + z * m31 + m41, x * m12 + y * m22 + z * m32 + m42,
            x * m13 + y * m23 + z * m33 + m43, x * m14 + y * m24 + z * m34 + m44};
}

// The sixteen fields must stay declared row by row: element(4, 1) reads index 12, which has to be
// m41. Indices are not checked.
double Transform3D::element(int row, int column) const
{
    const double *first = &m11;
    return first[(row - 1) * 4 + (column - 1)];
}

void Transform3D::setElement(int row, int column, double value)
{
    double *first = &m11;
    first[(row - 1) * 4 + (column - 1)] = value;
}

bool fuzzyCompare(const Transform3D &a, const Transform3D &b, double tolerance)
{
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 4; ++column)
            if (std::abs(a.element(row, column) - b.element(row, column)) > tolerance)
                return false;
    return true;
}

}  // namespace platform::animation
