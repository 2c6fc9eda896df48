#pragma once

#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/SrgbCurve.h"

#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <algorithm>
#include <array>
#include <cmath>

// What the kernel language offers its routines, for their processor versions: the language's
// own functions where C++ differs (mod and fract floor, never truncate; clamp and mix on floats
// and vectors alike), the prelude's premultiplication and sample(), the sRGB curve as the kernel
// texts write it, hue, saturation and value, and the walk over the call's pixels.
namespace platform::imaging::shading {

inline float fract(float x)
{
    return x - std::floor(x);
}

// x - y floor(x / y): the sign of y, unlike std::fmod's.
inline float mod(float x, float y)
{
    return x - y * std::floor(x / y);
}

// clamp(x, low, high) as the language defines it, min(max(x, low), high), which unlike
// std::clamp holds whatever order the bounds come in.
inline float clamp(float x, float low, float high)
{
    return std::min(std::max(x, low), high);
}

inline QVector3D clamp(const QVector3D &c, float low, float high)
{
    return QVector3D(clamp(c.x(), low, high), clamp(c.y(), low, high), clamp(c.z(), low, high));
}

// vec3(value): the value in every component.
inline QVector3D splat(float value)
{
    return QVector3D(value, value, value);
}

// x (1 - a) + y a, for floats and vectors.
template <class Value>
Value mix(const Value &x, const Value &y, float a)
{
    return x * (1.0f - a) + y * a;
}

// The weights of the kernel texts' luminance (Rec. 709), for a dot product with a colour.
inline constexpr QVector3D luminanceWeights(0.2126f, 0.7152f, 0.0722f);

inline QVector4D premultiply(const QVector4D &c)
{
    return QVector4D(c.x() * c.w(), c.y() * c.w(), c.z() * c.w(), c.w());
}

inline QVector4D unpremultiply(const QVector4D &c)
{
    return c.w() > 0.0f ? QVector4D(c.x() / c.w(), c.y() / c.w(), c.z() / c.w(), c.w()) : QVector4D();
}

// The sRGB curve and its inverse, worked out (never looked up) at every value: negative values
// count as 0, and values beyond 1, which linear light may hold, follow the curve on.
inline float encodedFromLinear(float c)
{
    return SrgbCurve::encoded(c);
}

inline float linearFromEncoded(float c)
{
    return SrgbCurve::linear(c);
}

inline QVector3D encodedFromLinear(const QVector3D &c)
{
    return QVector3D(encodedFromLinear(c.x()), encodedFromLinear(c.y()), encodedFromLinear(c.z()));
}

inline QVector3D linearFromEncoded(const QVector3D &c)
{
    return QVector3D(linearFromEncoded(c.x()), linearFromEncoded(c.y()), linearFromEncoded(c.z()));
}

// The hexcone hue (a fraction of the full circle: 0 red, 1/3 green, 2/3 blue), saturation and
// value of an RGB colour, as the kernel texts' hsvOf().
inline QVector3D hsvOf(const QVector3D &c)
{
    const float high = std::max(c.x(), std::max(c.y(), c.z()));
    const float low = std::min(c.x(), std::min(c.y(), c.z()));
    const float d = high - low;
    float h = 0.0f;
    if (d > 0.0f) {
        if (c.x() == high)
            h = (c.y() - c.z()) / d;
        else if (c.y() == high)
            h = 2.0f + (c.z() - c.x()) / d;
        else
            h = 4.0f + (c.x() - c.y()) / d;
    }
    return QVector3D(mod(h / 6.0f + 1.0f, 1.0f), high > 0.0f ? d / high : 0.0f, high);
}

// The RGB colour of hue, saturation and value, as the kernel texts' rgbOf().
inline QVector3D rgbOf(const QVector3D &hsv)
{
    const float v = hsv.z();
    if (hsv.y() <= 0.0f)
        return QVector3D(v, v, v);
    const float h = hsv.x() * 6.0f;
    const float i = std::floor(h);
    const float f = h - i;
    const float p = v * (1.0f - hsv.y());
    const float q = v * (1.0f - hsv.y() * f);
    const float t = v * (1.0f - hsv.y() * (1.0f - f));
    if (i == 0.0f || i == 6.0f)
        return QVector3D(v, t, p);
    if (i == 1.0f)
        return QVector3D(q, v, p);
    if (i == 2.0f)
        return QVector3D(p, v, t);
    if (i == 3.0f)
        return QVector3D(p, q, v);
    if (i == 4.0f)
        return QVector3D(t, p, v);
    return QVector3D(v, p, q);
}

// Four floats as RGBA, and RGBA as four floats.
inline QVector4D loaded(const float *from)
{
    return QVector4D(from[0], from[1], from[2], from[3]);
}

inline void store(const QVector4D &c, float *to)
{
    to[0] = c.x();
    to[1] = c.y();
    to[2] = c.z();
    to[3] = c.w();
}

// Calls pixel(destCoord) for every pixel of the call's rectangle, at its centre, rows from the
// lowest, and writes what it answers.
template <class Pixel>
void forEachPixel(const ProcessorKernelCall &call, Pixel pixel)
{
    float *out = call.out;
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y) {
        const float centreY = float(y) + 0.5f;
        for (int x = call.rect.left(); x <= call.rect.right(); ++x, out += 4)
            store(pixel(QVector2D(float(x) + 0.5f, centreY)), out);
    }
}

// A run of pixels along a row of a call's rectangle: the first one's centre, how many, and where
// their RGBA floats go.
struct PixelRun {
    float x;
    float y;
    int count;
    float *out;
};

// Runs short enough that a few of them read stay in the nearest cache.
inline constexpr int pixelRunLength = 256;

// Calls run(PixelRun) over every pixel of the call's rectangle, rows from the lowest, a run of at
// most pixelRunLength pixels at a time.
template <class Run>
void forEachRun(const ProcessorKernelCall &call, Run run)
{
    float *out = call.out;
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y) {
        for (int x = call.rect.left(); x <= call.rect.right(); x += pixelRunLength) {
            const int count = std::min(pixelRunLength, call.rect.right() + 1 - x);
            run(PixelRun{float(x) + 0.5f, float(y) + 0.5f, count, out});
            out += qsizetype(count) * 4;
        }
    }
}

// The run's reads of a sampler at its pixels' centres, pixelRunLength RGBA floats of room.
using RunReads = std::array<float, pixelRunLength * 4>;

inline void readRun(const ProcessorSampler &sampler, const PixelRun &run, RunReads &reads)
{
    sampler.sampleRun(run.x, run.y, 1.0f, 0.0f, run.count, reads.data());
}

// As forEachPixel(), where pixel(destCoord, reads) also takes each of the samplers' reads at
// destCoord, reads[k] the k-th's: read a run at a time, as sample() reads them.
template <size_t Count, class Pixel>
void forEachPixelReading(const ProcessorKernelCall &call, const std::array<const ProcessorSampler *, Count> &samplers,
                         Pixel pixel)
{
    std::array<RunReads, Count> reads;
    forEachRun(call, [&](const PixelRun &run) {
        for (size_t k = 0; k < Count; ++k)
            readRun(*samplers[k], run, reads[k]);
        float *out = run.out;
        for (int i = 0; i < run.count; ++i, out += 4) {
            std::array<QVector4D, Count> at;
            for (size_t k = 0; k < Count; ++k)
                at[k] = loaded(reads[k].data() + qsizetype(i) * 4);
            store(pixel(QVector2D(run.x + float(i), run.y), at), out);
        }
    });
}

inline QVector4D sample(const ProcessorSampler &sampler, const QVector2D &p)
{
    return sampler.sample(p.x(), p.y());
}

}  // namespace platform::imaging::shading
