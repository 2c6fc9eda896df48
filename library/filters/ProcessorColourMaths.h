#pragma once

#include "platform/imaging/ProcessorShading.h"

#include <QVector3D>
#include <QVector4D>

// What the colour kernels' processor versions share beyond the kernel language: they work on
// sRGB-encoded straight colours, turned by hue, saturation and value (platform's shading helpers).
namespace processorcolour {

// The distance of two hues along the circle, 0 to 0.5.
float hueDistance(float first, float second);

// The colour of a premultiplied working-space pixel whose alpha is above 0, unpremultiplied,
// sRGB-encoded and held within 0 to 1; and a pixel made of such a colour and an alpha.
QVector3D encodedStraightColour(const QVector4D &premultiplied);
QVector4D premultipliedFromEncoded(const QVector3D &encoded, float alpha);

// Runs a colour kernel over the call's rectangle: colourOf(encoded, alpha) answers the pixel made of
// the first image's colour at the pixel's centre, sRGB-encoded and held within 0 to 1, and its
// alpha; where the image covers nothing the pixel stays bare, as unpremultiply() leaves it.
template <typename ColourOf>
void forEachEncodedColour(const platform::imaging::ProcessorKernelCall &call, ColourOf colourOf)
{
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    platform::imaging::shading::forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = platform::imaging::shading::sample(image, p);
        return c.w() > 0.0f ? colourOf(encodedStraightColour(c), c.w()) : QVector4D();
    });
}

}  // namespace processorcolour
