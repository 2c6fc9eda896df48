#pragma once

#include "platform/imaging/ProcessorKernel.h"

#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <algorithm>
#include <cmath>

// What the filters' processor routines share with the kernel language: its per-component
// helpers where C++ has none of the same meaning, the prelude's unpremultiply, and the walk over
// the call's pixels.
namespace processorroutine {

inline QVector3D splat(float value)
{
    return QVector3D(value, value, value);
}

// x (1 - a) + y a, as the kernel language's mix() is defined.
template <class Value>
Value mix(const Value &x, const Value &y, float a)
{
    return x * (1.0f - a) + y * a;
}

inline QVector3D clamped(const QVector3D &c, float low, float high)
{
    return QVector3D(std::clamp(c.x(), low, high), std::clamp(c.y(), low, high), std::clamp(c.z(), low, high));
}

inline float fract(float x)
{
    return x - std::floor(x);
}

inline QVector4D unpremultiply(const QVector4D &c)
{
    return c.w() > 0.0f ? QVector4D(c.x() / c.w(), c.y() / c.w(), c.z() / c.w(), c.w()) : QVector4D();
}

inline QVector4D sample(const platform::imaging::ProcessorSampler &sampler, const QVector2D &p)
{
    return sampler.sample(p.x(), p.y());
}

// Calls pixel(destCoord) for every pixel of the call's rectangle, at its centre, rows from the
// lowest, and writes what it answers.
template <class Pixel>
void forEachPixel(const platform::imaging::ProcessorKernelCall &call, Pixel pixel)
{
    float *out = call.out;
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y) {
        const float centreY = float(y) + 0.5f;
        for (int x = call.rect.left(); x <= call.rect.right(); ++x, out += 4) {
            const QVector4D c = pixel(QVector2D(float(x) + 0.5f, centreY));
            out[0] = c.x();
            out[1] = c.y();
            out[2] = c.z();
            out[3] = c.w();
        }
    }
}

}  // namespace processorroutine
