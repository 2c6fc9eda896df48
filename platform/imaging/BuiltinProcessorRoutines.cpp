/*
 * Computes the engine's built-in kernels on the processor. Each routine takes its samplers and
 * values from the call by position, works out what depends on the arguments alone, then fills the
 * pixels through one of the shading loops: by runs for plain reads, with ready-made reads where a
 * pixel needs only its own position, and pixel by pixel where it reads elsewhere. No routine keeps
 * state between calls. addBuiltinProcessorRoutines enters them under the kernels' names, and their
 * arithmetic follows the kernel text step for step in float, so that both ways of drawing agree.
 */
#include "platform/imaging/BuiltinProcessorRoutines.h"

#include "platform/imaging/LanczosTaps.h"
#include "platform/imaging/ProcessorShading.h"

#include <QVector3D>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::imaging {

// Named apart, since the files of a module may be compiled as one.
namespace builtinRoutines {

using shading::clamp;
using shading::forEachPixel;
using shading::forEachPixelReading;
using shading::forEachRun;
using shading::PixelRun;
using shading::luminanceWeights;
using shading::mix;
using shading::sample;

void copy(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    // The step of (1, 0) moves one source pixel per output pixel along the row, and the samples go
    // straight into the run's output.
    forEachRun(call, [&](const PixelRun &run) { source.sampleRun(run.x, run.y, 1.0f, 0.0f, run.count, run.out); });
}

void encodeSrgb(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const bool blueFirst = call.values[0].x() > 0.5f;
    forEachPixelReading<1>(call, {&source}, [&](const QVector2D &, const std::array<QVector4D, 1> &read) {
        const QVector4D &c = read[0];
        const float a = std::clamp(c.w(), 0.0f, 1.0f);
        // Ends here for transparent pixels, before the division by alpha below; negative alpha has
        // been clamped to 0 and ends here too.
        if (a <= 0.0f)
            return QVector4D();
        // The sRGB curve is not linear, so it has to be applied to the colour without its alpha. A
        // premultiplied 0.25 at alpha 0.5 is the colour 0.5, which encodes to about 0.735 and is
        // stored as 0.368.
        auto encoded = [a](float channel) { return shading::encodedFromLinear(std::clamp(channel / a, 0.0f, 1.0f)) * a; };
        const float red = encoded(c.x()), green = encoded(c.y()), blue = encoded(c.z());
        return blueFirst ? QVector4D(blue, green, red, a) : QVector4D(red, green, blue, a);
    });
}

void halve(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    forEachRun(call, [&](const PixelRun &run) {
        // Start and step are both doubled: pixel centres 0.5 and 1.5 read at 1.0 and 3.0, each
        // midway between two source centres, where a linear read weighs its neighbours equally.
        source.sampleRun(run.x * 2.0f, run.y * 2.0f, 2.0f, 0.0f, run.count, run.out);
    });
}

// The taps' weights and offsets depend on the arguments only: worked out once, in the kernel's
// float order, for every pixel of the call.
void gaussianPass(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const QVector2D direction = call.values[0].toVector2D();
    const float sigma = call.values[1].x();
    const float reach = call.values[2].x();
    // The weight one pixel from the centre, whose own weight is 1. A sigma of 0 makes q 0, so the
    // loop stops at its first pair and the pass copies.
    const float q = std::exp(-0.5f / (sigma * sigma));
    const float qSquared = q * q;
    struct Tap {
        QVector2D offset;
        float weight;
    };
    std::vector<Tap> taps;
    float total = 1.0f;
    float g = 1.0f;
    float ratio = q;
    // Each turn takes the distances k and k + 1 by multiplying on, without another exp. A reach of
    // 3 takes turns k = 1 and k = 3, which cover distances 1 to 4.
    for (float k = 1.0f; k <= reach; k += 2.0f) {
        g *= ratio;
        ratio *= qSquared;
        const float first = g;
        g *= ratio;
        ratio *= qSquared;
        const float weight = first + g;
        // Leaves out a tail too faint to count, and keeps g / weight below from dividing by zero
        // once the weights underflow.
        if (weight < 1e-20f)
            break;
        // 8-bit texels one by one, as the device's pass reads them.
        if (source.readsEightBitTexels()) {
            taps.push_back({direction * k, first});
            taps.push_back({direction * (k + 1.0f), g});
        } else {
            // For sigma 1 the offset is 1.18, where a linear read blends the two texels 0.82 to
            // 0.18, the ratio of their weights. This relies on the direction being one pixel along
            // an axis.
            taps.push_back({direction * (k + g / weight), weight});
        }
        // Doubled because each tap is read on both sides of the pixel. Dividing by the total keeps
        // a flat area at its value wherever the loop stopped.
        total += 2.0f * weight;
    }
    forEachPixel(call, [&](const QVector2D &p) {
        QVector4D sum = sample(source, p);
        for (const Tap &tap : taps)
            sum += tap.weight * (sample(source, p + tap.offset) + sample(source, p - tap.offset));
        return sum / total;
    });
}

void motionBlur(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const QVector2D direction = call.values[0].toVector2D();
    const float radius = call.values[1].x();
    forEachPixel(call, [&](const QVector2D &p) {
        QVector4D sum = sample(source, p);
        float k = 1.0f;
        // One read midway between two pixels stands for both, hence the factor 2. With radius 3, k
        // = 1 reads at 1.5 for pixels 1 and 2, and pixel 3 is left for the single read below; the
        // weights are 1 + 4 + 2 = 7, the divisor.
        for (; k + 1.0f <= radius; k += 2.0f) {
            const QVector2D offset = direction * (k + 0.5f);
            sum += 2.0f * (sample(source, p + offset) + sample(source, p - offset));
        }
        if (k <= radius)
            sum += sample(source, p + direction * k) + sample(source, p - direction * k);
        return sum / (2.0f * radius + 1.0f);
    });
}

void colorInvert(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    forEachPixelReading<1>(call, {&source}, [&](const QVector2D &, const std::array<QVector4D, 1> &read) {
        // Inverting the premultiplied value would break the pixel: 0.2 at alpha 0.5 would become
        // 0.8, above its alpha. As the colour 0.4 it inverts to 0.6 and is stored as 0.3.
        const QVector4D c = shading::unpremultiply(read[0]);
        return shading::premultiply(QVector4D(1.0f - c.x(), 1.0f - c.y(), 1.0f - c.z(), c.w()));
    });
}

void blendWithMask(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &background = call.samplers[1];
    const ProcessorSampler &mask = call.samplers[2];
    forEachPixelReading<3>(call, {&image, &background, &mask}, [&](const QVector2D &, const std::array<QVector4D, 3> &read) {
        // The mask is read premultiplied, so its transparent parts count as black and show the
        // background.
        const float amount = std::clamp(QVector3D::dotProduct(read[2].toVector3D(), luminanceWeights), 0.0f, 1.0f);
        return mix(read[1], read[0], amount);
    });
}

void displacement(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &displacementMap = call.samplers[1];
    const float scale = call.values[0].x();
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D d = shading::unpremultiply(sample(displacementMap, p));
        // With scale 20, an encoded 0.75 moves the read point by +5 pixels and an encoded 0 by
        // -10. Values from 0 to 1 thus stay within half the scale either way.
        const QVector2D offset(scale * (shading::encodedFromLinear(d.x()) - 0.5f),
                               scale * (shading::encodedFromLinear(d.y()) - 0.5f));
        return sample(image, p + offset);
    });
}

// Unsigned arithmetic wraps modulo 2^32 here as in the kernel text, so both give the same bits.
// Each step can be undone, so different inputs never share a result; 0 stays 0.
std::uint32_t hashOf(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

void randomNoise(const ProcessorKernelCall &call)
{
    forEachPixel(call, [](const QVector2D &p) {
        // Floored, then made int, then unsigned: -0.5 falls in cell -1, which wraps to a defined
        // value, while a negative float turned directly into unsigned is undefined.
        const auto cellX = std::uint32_t(int(std::floor(p.x())));
        const auto cellY = std::uint32_t(int(std::floor(p.y())));
        // The row is hashed before it meets the column; a plain x ^ y would give (1, 2) and (2, 1)
        // the same seed.
        const std::uint32_t seed = hashOf(cellX ^ hashOf(cellY + 0x9e3779b9U));
        const std::uint32_t r = hashOf(seed);
        const std::uint32_t g = hashOf(r);
        const std::uint32_t b = hashOf(g);
        const std::uint32_t a = hashOf(b);
        // The upper 24 bits fit a float exactly, and dividing by 2^24 keeps each channel below 1.
        const QVector4D c = QVector4D(float(r >> 8), float(g >> 8), float(b >> 8), float(a >> 8)) / 16777216.0f;
        return shading::premultiply(c);
    });
}

void exposure(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const float gain = std::exp2(call.values[0].x());
    // Alpha keeps a gain of 1. An exposure of 1 doubles the colour, -1 halves it and 0 leaves it.
    const float gains[4] = {gain, gain, gain, 1.0f};
    forEachRun(call, [&](const PixelRun &run) {
        source.sampleRun(run.x, run.y, 1.0f, 0.0f, run.count, run.out);
        // Four floats per pixel, alpha last, so k % 4 picks the channel's gain. The count is
        // widened before it is multiplied.
        for (qsizetype k = 0; k < qsizetype(run.count) * 4; ++k)
            run.out[k] *= gains[k % 4];
    });
}

void unsharpCombine(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &blurred = call.samplers[1];
    const float intensity = call.values[0].x();
    forEachPixelReading<2>(call, {&image, &blurred}, [&](const QVector2D &, const std::array<QVector4D, 2> &read) {
        const QVector4D &c = read[0];
        const QVector4D &b = read[1];
        auto sharpened = [&](float channel, float blurredChannel) {
            // Capped at the pixel's own alpha, which premultiplied colour must not exceed. A
            // channel of 0.6 over a blurred 0.5 at intensity 0.5 gives 0.65.
            return clamp(channel + intensity * (channel - blurredChannel), 0.0f, c.w());
        };
        return QVector4D(sharpened(c.x(), b.x()), sharpened(c.y(), b.y()), sharpened(c.z(), b.z()), c.w());
    });
}

QVector4D largerOfEach(const QVector4D &a, const QVector4D &b)
{
    return QVector4D(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()), std::max(a.w(), b.w()));
}

void morphologyMaximum(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const float radius = call.values[0].x();
    // The disc's offsets, in the kernel's order.
    std::vector<QVector2D> disc;
    // Only the loop's bounds are floored; the test uses the full radius. Radius 1.5 has reach 1
    // and limit 2.25, which admits all nine offsets, while radius 1 drops the four corners.
    const float reach = std::floor(radius);
    const float limit = radius * radius;
    for (float y = -reach; y <= reach; y += 1.0f) {
        for (float x = -reach; x <= reach; x += 1.0f) {
            if (x * x + y * y <= limit)
                disc.emplace_back(x, y);
        }
    }
    forEachPixel(call, [&](const QVector2D &p) {
        QVector4D best = sample(source, p);
        for (const QVector2D &offset : disc)
            best = largerOfEach(best, sample(source, p + offset));
        return best;
    });
}

void lanczosPass(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const QVector2D axis = call.values[0].toVector2D();
    const float scale = call.values[1].x();
    // Shrinking to half gives a stretch of 0.5 and a reach of 6 source pixels to each side;
    // enlarging keeps a reach of 3. The scale must be above 0, since it divides here and below.
    const float stretch = std::min(scale, 1.0f);
    const float reach = 3.0f / stretch;
    forEachPixel(call, [&](const QVector2D &p) {
        const float along = QVector2D::dotProduct(p, axis);
        const QVector2D across = p - axis * along;
        const float centre = along / scale;
        QVector4D sum;
        float total = 0.0f;
        // Steps over source pixel centres: a centre of 10.2 with reach 3 reads 7.5 to 12.5, six
        // taps. The first may fall just outside the reach, where the filter is zero.
        for (float x = std::floor(centre - reach) + 0.5f; x <= centre + reach; x += 1.0f) {
            const auto weight = float(lanczos3(double((x - centre) * stretch)));
            sum += weight * sample(source, across + axis * x);
            total += weight;
        }
        const QVector4D c = total != 0.0f ? sum / total : QVector4D();
        // The filter's negative lobes can push values past their range. Alpha is clamped first
        // because it then bounds the colour.
        const float a = std::clamp(c.w(), 0.0f, 1.0f);
        return QVector4D(clamp(c.x(), 0.0f, a), clamp(c.y(), 0.0f, a), clamp(c.z(), 0.0f, a), a);
    });
}

}  // namespace builtinRoutines

void addBuiltinProcessorRoutines()
{
    // Has to equal the text name that builtinKernel compiles under, just as each name below has to
    // equal its kernel's name in that text.
    const QString text = QStringLiteral("builtin");
    const std::pair<const char *, ProcessorRoutine> routines[] = {
        {"copy", builtinRoutines::copy},
        {"encodeSrgb", builtinRoutines::encodeSrgb},
        {"halve", builtinRoutines::halve},
        {"gaussianPass", builtinRoutines::gaussianPass},
        {"motionBlur", builtinRoutines::motionBlur},
        {"colorInvert", builtinRoutines::colorInvert},
        {"blendWithMask", builtinRoutines::blendWithMask},
        {"displacement", builtinRoutines::displacement},
        {"randomNoise", builtinRoutines::randomNoise},
        {"exposure", builtinRoutines::exposure},
        {"unsharpCombine", builtinRoutines::unsharpCombine},
        {"morphologyMaximum", builtinRoutines::morphologyMaximum},
        {"lanczosPass", builtinRoutines::lanczosPass},
    };
    for (const auto &[name, routine] : routines)
        ProcessorKernels::add(text, QString::fromLatin1(name), routine);
}

}  // namespace platform::imaging
