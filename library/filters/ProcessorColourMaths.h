#pragma once

#include "library/filters/ProcessorPixelLoop.h"

#include <QVector4D>

#include <array>

// The colour arithmetic the colour kernels share, as their processor versions compute it: the
// sRGB transfer curve and the hexcone hue, saturation and value of sRGB-encoded colours (hue a
// fraction of the full circle: 0 red, 1/3 green, 2/3 blue), with the kernels' float formulas.
namespace processorcolour {

using Rgb = std::array<float, 3>;
using Hsv = std::array<float, 3>;

// The sRGB curve and its inverse; negative values count as 0, values beyond 1 (which linear
// light may hold) are worked out rather than looked up.
float encodedFromLinear(float linear);
float linearFromEncoded(float encoded);
Rgb encodedFromLinear(const Rgb &linear);
Rgb linearFromEncoded(const Rgb &encoded);

// The colour of a premultiplied working-space pixel whose alpha is above 0, unpremultiplied,
// sRGB-encoded and held within 0 to 1; and a pixel made of such a colour and an alpha.
Rgb encodedStraightColour(const QVector4D &premultiplied);
QVector4D premultipliedFromEncoded(const Rgb &encoded, float alpha);

Hsv hsvOf(const Rgb &encoded);
Rgb rgbOf(const Hsv &hsv);
// The distance of two hues along the circle, 0 to 0.5.
float hueDistance(float first, float second);

// GLSL's fract() and mix().
float fract(float value);
float mix(float from, float to, float weight);

// Runs a colour kernel over the call's rectangle: colourOf(encoded, alpha) answers the pixel made of
// the first image's colour at the pixel's centre, sRGB-encoded and held within 0 to 1, and its
// alpha; where the image covers nothing the pixel stays bare, as unpremultiply() leaves it.
template <typename ColourOf>
void forEachEncodedColour(const platform::imaging::ProcessorKernelCall &call, ColourOf colourOf)
{
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    forEachPixelCentre(call, [&](float x, float y) {
        const QVector4D c = image.sample(x, y);
        return c.w() > 0.0f ? colourOf(encodedStraightColour(c), c.w()) : QVector4D();
    });
}

}  // namespace processorcolour
