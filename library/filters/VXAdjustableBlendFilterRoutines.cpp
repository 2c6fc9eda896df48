#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

// The blend modes of the adjustable blend: S the upper layer, B the lower one, each mode a mixing
// function of the straight colours b and s, composed with the layers' alphas and then mixed with
// B by the intensity, operation for operation as the kernel text computes them.
namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

QVector3D straight(const QVector4D &c)
{
    return c.w() > 0.0f ? clamp(c.toVector3D() / c.w(), 0.0f, 1.0f) : QVector3D();
}

QVector4D composed(const QVector4D &upper, const QVector4D &lower, const QVector3D &mixed, float intensity)
{
    const QVector3D colour = (1.0f - lower.w()) * upper.toVector3D() + upper.w() * lower.w() * mixed
                             + (1.0f - upper.w()) * lower.toVector3D();
    const QVector4D full(colour, upper.w() + lower.w() * (1.0f - upper.w()));
    return mix(lower, full, intensity);
}

// The mode's function applied to each channel on its own.
template <float (*Channel)(float b, float s)>
QVector3D perChannel(const QVector3D &b, const QVector3D &s)
{
    return QVector3D(Channel(b.x(), s.x()), Channel(b.y(), s.y()), Channel(b.z(), s.z()));
}

float lum(const QVector3D &c)
{
    return QVector3D::dotProduct(c, QVector3D(0.3f, 0.59f, 0.11f));
}

// Pulls the colour towards its luminance until every channel lies in 0..1 (the highest channel
// is the one before the first pull, as in the kernel text).
QVector3D clipColour(QVector3D c)
{
    const float l = lum(c);
    const float low = std::min(c.x(), std::min(c.y(), c.z()));
    const float high = std::max(c.x(), std::max(c.y(), c.z()));
    if (low < 0.0f)
        c = splat(l) + (c - splat(l)) * l / (l - low);
    if (high > 1.0f)
        c = splat(l) + (c - splat(l)) * (1.0f - l) / (high - l);
    return c;
}

QVector3D setLum(const QVector3D &c, float l)
{
    return clipColour(c + splat(l - lum(c)));
}

float burn(float b, float s)
{
    if (b >= 1.0f)
        return 1.0f;
    if (s <= 0.0f)
        return 0.0f;
    return 1.0f - std::min(1.0f, (1.0f - b) / s);
}

float dodge(float b, float s)
{
    if (b <= 0.0f)
        return 0.0f;
    if (s >= 1.0f)
        return 1.0f;
    return std::min(1.0f, b / (1.0f - s));
}

// The kernel steps at a hair above one half, so that exactly one half takes the lower branch.
float hardLightChannel(float b, float s)
{
    return s >= 0.5f + 1e-7f ? 1.0f - 2.0f * (1.0f - b) * (1.0f - s) : 2.0f * b * s;
}

float softLightChannel(float b, float s)
{
    if (s <= 0.5f)
        return b - (1.0f - 2.0f * s) * b * (1.0f - b);
    const float d = b <= 0.25f ? ((16.0f * b - 12.0f) * b + 4.0f) * b : std::sqrt(b);
    return b + (2.0f * s - 1.0f) * (d - b);
}

float vividLightChannel(float b, float s)
{
    return s <= 0.5f ? burn(b, 2.0f * s) : dodge(b, 2.0f * s - 1.0f);
}

float overlayChannel(float b, float s)
{
    return hardLightChannel(s, b);
}

float linearBurnChannel(float b, float s)
{
    return std::max(b + s - 1.0f, 0.0f);
}

float negativeMultiplyChannel(float b, float s)
{
    return b + s - b * s;
}

float linearDodgeChannel(float b, float s)
{
    return std::min(b + s, 1.0f);
}

float linearLightChannel(float b, float s)
{
    return std::clamp(b + 2.0f * s - 1.0f, 0.0f, 1.0f);
}

float hardMixChannel(float b, float s)
{
    return b + s < 1.0f ? 0.0f : 1.0f;
}

QVector3D sourceOverMixed(const QVector3D &, const QVector3D &s)
{
    return s;
}

QVector3D colorBlendMixed(const QVector3D &b, const QVector3D &s)
{
    return setLum(s, lum(b));
}

QVector3D luminosityBlendMixed(const QVector3D &b, const QVector3D &s)
{
    return setLum(b, lum(s));
}

QVector3D multiplyMixed(const QVector3D &b, const QVector3D &s)
{
    return b * s;
}

// The upper layer over the lower one in the mode whose mixing function is Mixed.
template <QVector3D (*Mixed)(const QVector3D &b, const QVector3D &s)>
void blendInMode(const ProcessorKernelCall &call)
{
    const auto &upper = call.samplers[0];
    const auto &lower = call.samplers[1];
    const float intensity = std::clamp(call.values[0].x(), 0.0f, 1.0f);
    forEachPixelReading<2>(call, {&upper, &lower}, [&](const QVector2D &, const std::array<QVector4D, 2> &read) {
        const QVector4D &u = read[0];
        const QVector4D &l = read[1];
        return composed(u, l, Mixed(straight(l), straight(u)), intensity);
    });
}

}  // namespace
}  // namespace processorroutine

void addAdjustableBlendFilterRoutines()
{
    using namespace processorroutine;
    struct Mode {
        const char *name;
        platform::imaging::ProcessorRoutine routine;
    };
    // "blend" is source over under the name the filter falls back to.
    const Mode modes[] = {
        {"sourceOver", blendInMode<sourceOverMixed>},
        {"colorBlend", blendInMode<colorBlendMixed>},
        {"luminosityBlend", blendInMode<luminosityBlendMixed>},
        {"multiply", blendInMode<multiplyMixed>},
        {"colorBurn", blendInMode<perChannel<burn>>},
        {"linearBurn", blendInMode<perChannel<linearBurnChannel>>},
        {"negativeMultiply", blendInMode<perChannel<negativeMultiplyChannel>>},
        {"colorDodge", blendInMode<perChannel<dodge>>},
        {"linearDodge", blendInMode<perChannel<linearDodgeChannel>>},
        {"overlay", blendInMode<perChannel<overlayChannel>>},
        {"softLight", blendInMode<perChannel<softLightChannel>>},
        {"hardLight", blendInMode<perChannel<hardLightChannel>>},
        {"vividLight", blendInMode<perChannel<vividLightChannel>>},
        {"linearLight", blendInMode<perChannel<linearLightChannel>>},
        {"hardMix", blendInMode<perChannel<hardMixChannel>>},
        {"blend", blendInMode<sourceOverMixed>},
    };
    for (const Mode &mode : modes)
        platform::imaging::ProcessorKernels::add(QStringLiteral("VXAdjustableBlendFilter"), QString::fromLatin1(mode.name),
                                                 mode.routine);
}
