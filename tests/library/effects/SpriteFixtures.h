#pragma once

#include "library/effects/VX3DRenderer.h"
#include "platform/imaging/Context.h"

#include <QImage>
#include <QVariantMap>

#include <cmath>

namespace spritetest {

constexpr int outputWidth = 200;
constexpr int outputHeight = 100;

inline const QRgb white = qRgb(255, 255, 255);
inline const QRgb red = qRgb(255, 0, 0);
inline const QRgb green = qRgb(0, 255, 0);
inline const QRgb blue = qRgb(0, 0, 255);

// The pixel at (x, y), y counted up from the bottom.
inline QRgb pixelAt(const QImage &bitmap, double x, double y)
{
    return bitmap.pixel(int(std::floor(x)), bitmap.height() - 1 - int(std::floor(y)));
}

inline QImage solidBitmap(int width, int height, QRgb premultiplied)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(premultiplied);
    return bitmap;
}

inline platform::imaging::Image solid(int width, int height, QRgb premultiplied)
{
    return platform::imaging::Image::fromBitmap(solidBitmap(width, height, premultiplied));
}

// A sprite whose picture is exactly as large as its quad at the output width: a recipe under
// "image", and the same as a bitmap under "picture" when asked.
inline QVariantMap sprite(double x, double y, double z, double width, double height, QRgb colour, bool asPicture = false)
{
    const QImage bitmap =
        solidBitmap(int(std::lround(width * outputWidth / 2)), int(std::lround(height * outputWidth / 2)), colour);
    QVariantMap description{{"location.x", x}, {"location.y", y}, {"location.z", z}, {"size.width", width},
                            {"size.height", height}, {"image", QVariant::fromValue(platform::imaging::Image::fromBitmap(bitmap))}};
    if (asPicture)
        description.insert("picture", bitmap);
    return description;
}

// The render as an 8-bit bitmap (top row first); null when the render failed.
inline QImage render(VX3DRenderer &renderer, const platform::imaging::Image &background, int width = outputWidth,
                     int height = outputHeight, bool isPreview = false)
{
    const platform::imaging::Image image = renderer.imageWithSize(QSizeF(width, height), background, isPreview);
    return image.isNull() ? QImage() : platform::imaging::Context().render(image, QRectF(0, 0, width, height));
}

}  // namespace spritetest
