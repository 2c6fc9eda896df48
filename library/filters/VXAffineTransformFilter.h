#pragma once

#include "library/filters/VXFilter.h"

#include <QPointF>

#include <optional>

// Moves, scales, rotates and flips a picture with one affine transform, cuts the result to a
// rectangle and, unless told to keep coordinates, moves that rectangle's lower-left corner to the
// origin. The output rectangle is the crop rectangle (output coordinates) when one is set, else
// the bounds of the transformed pre-crop rectangle or, failing that, of the input's extent.
//
// Without inputTransform the transform is composed about the input's centre c from the scale S,
// the rotation R (degrees, counter-clockwise) and the translation t: p -> S R (p - c) + c + t.
// A rectangle input that holds anything but a rectangle (the boolean false of the defaults)
// counts as unset.
class VXAffineTransformFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXAffineTransformFilter");
    static void registerClassOnce();

    VXAffineTransformFilter();

    // The stored vector, else (1, 1).
    QVector2D inputScale() const;
    // The stored transform, else one composed from scale, angle and translation on every call.
    QTransform inputTransform() const;
    // The centre of the input's extent; (0, 0) without an input, and (0, 0) with a warning for an
    // endless one.
    QPointF inputImageCenter() const;

    // The region of the input a destination rectangle needs: its bounds under the inverse transform.
    QRectF regionOf(const QRectF &destination) const;
    // a, b, c, d, tx, ty as single-precision numbers.
    static QVariantList arrayFromTransform(const QTransform &transform);

    platform::imaging::Image outputImage() const override;

private:
    std::optional<QRectF> rectangleInput(const QString &key) const;
};
