#pragma once

#include "library/filters/VXFilter.h"

// Enlarges a picture to the background's canvas without empty borders: the picture stays sharp
// and unchanged in the middle; around it lies a darkened mixture of the blurred background and a
// blurred, stretched, upside-down copy of the picture, with a faint shadow and a blurred rim.
// The output always covers (0, 0, background width, background height). Every blur radius grows
// with the square root of the canvas's pixel count (sizeFactor), so the look holds at any size.
// A render moves both images' origins to (0, 0) and keeps them so.
class VXArtisticExtend : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXArtisticExtend");
    static void registerClassOnce();

    static inline const QString rotateKey = QStringLiteral("rotate");
    static inline const QString motionBlurKey = QStringLiteral("motionBlur");

    VXArtisticExtend();

    // max(sqrt(width * height) / 1000, 0.5) for a canvas of that size.
    static double sizeFactor(const QSizeF &canvas);
    // Where the picture's rim lies on the canvas: its centred place grown by ceil(4 s).
    static QRectF rimRect(const QSizeF &canvas, const QSizeF &picture);

    platform::imaging::Image outputImage() const override;

private:
    // The image of the key, moved to the origin and stored back unless already within one unit.
    platform::imaging::Image imageAtOrigin(const QString &key) const;
};
