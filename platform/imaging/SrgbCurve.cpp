// The conversion of rows of pixels is compiled once for each SIMD instruction set Highway
// targets; the best the processor offers is chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/SrgbCurve.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/RationalPower-inl.h"
#include "platform/imaging/SrgbCurve.h"

#include "platform/imaging/RationalPower.h"

#include <algorithm>
#include <cmath>

#ifndef QUORVANTA_SRGB_CURVE_CONSTANTS
#define QUORVANTA_SRGB_CURVE_CONSTANTS
namespace platform::imaging::srgb {

// Where the curve's straight part ends, in linear light (the last float not above 0.0031308)
// and encoded.
constexpr float linearEnd = 0.0031307998f;
constexpr float encodedEnd = 0.04045f;
constexpr float slope = 12.92f;
constexpr float offset = 0.055f;

// 1.055 x^(1/2.4), and (x / 1.055)^2.4: the scale taken into the power's tables.
inline const RationalPower &encodingPower()
{
    static const RationalPower power(5, 12, 1.055);
    return power;
}

inline const RationalPower &decodingPower()
{
    static const RationalPower power(12, 5, std::pow(1.055, -2.4));
    return power;
}

}  // namespace platform::imaging::srgb
#endif

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// The curve (toward linear light, its inverse) over a vector of values, as SrgbCurve::encoded()
// and linear() work it out: below 0 as 0, NaN kept, as std::max keeps it.
template <class D>
hn::Vec<D> throughCurve(D df, hn::Vec<D> value, bool towardLinear)
{
    const auto zero = hn::Zero(df);
    const RationalPower &power = towardLinear ? srgb::decodingPower() : srgb::encodingPower();
    const auto end = hn::Set(df, towardLinear ? srgb::encodedEnd : srgb::linearEnd);
    const auto slope = hn::Set(df, srgb::slope), offset = hn::Set(df, srgb::offset);
    const auto held = hn::IfThenElse(hn::Lt(value, zero), zero, value);
    if (towardLinear)
        return hn::IfThenElse(hn::Le(held, end), hn::Div(held, slope), raised(df, power, hn::Add(held, offset)));
    return hn::IfThenElse(hn::Le(held, end), hn::Mul(held, slope), hn::Sub(raised(df, power, held), offset));
}

// Each colour of premultiplied RGBA floats through the curve before premultiplication, in place,
// a vector of pixels at a time. Answers how many pixels it did: whole vectors, the rest is left
// to the caller.
std::ptrdiff_t convertRow(float *pixels, std::ptrdiff_t count, bool towardLinear)
{
    const hn::ScalableTag<float> df;
    const std::ptrdiff_t lanes = std::ptrdiff_t(hn::Lanes(df));
    const auto zero = hn::Zero(df);
    std::ptrdiff_t done = 0;
    for (; done + lanes <= count; done += lanes) {
        hn::Vec<decltype(df)> red, green, blue, alpha;
        float *at = pixels + done * 4;
        hn::LoadInterleaved4(df, at, red, green, blue, alpha);
        const auto drawn = hn::Gt(alpha, zero);
        const auto converted = [&](auto channel) {
            return hn::IfThenElseZero(drawn, hn::Mul(throughCurve(df, hn::Div(channel, alpha), towardLinear), alpha));
        };
        hn::StoreInterleaved4(converted(red), converted(green), converted(blue), hn::IfThenElseZero(drawn, alpha),
                              df, at);
    }
    return done;
}

// Values through the curve in place, a vector at a time; answers how many it did, as convertRow().
std::ptrdiff_t convertValues(float *values, std::ptrdiff_t count, bool towardLinear)
{
    const hn::ScalableTag<float> df;
    const std::ptrdiff_t lanes = std::ptrdiff_t(hn::Lanes(df));
    std::ptrdiff_t done = 0;
    for (; done + lanes <= count; done += lanes)
        hn::StoreU(throughCurve(df, hn::LoadU(df, values + done), towardLinear), df, values + done);
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(convertRow);
HWY_EXPORT(convertValues);

float SrgbCurve::encoded(float linear)
{
    const float held = std::max(linear, 0.0f);
    return held <= srgb::linearEnd ? held * srgb::slope : srgb::encodingPower()(held) - srgb::offset;
}

float SrgbCurve::linear(float encoded)
{
    const float held = std::max(encoded, 0.0f);
    return held <= srgb::encodedEnd ? held / srgb::slope : srgb::decodingPower()(held + srgb::offset);
}

void SrgbCurve::convertValues(float *values, std::ptrdiff_t count, bool towardLinear)
{
    float (*curve)(float) = towardLinear ? linear : encoded;
    for (float *v = values + HWY_DYNAMIC_DISPATCH(convertValues)(values, count, towardLinear); v < values + count; ++v)
        *v = curve(*v);
}

void SrgbCurve::convertPixels(float *pixels, std::ptrdiff_t count, bool towardLinear)
{
    float (*curve)(float) = towardLinear ? linear : encoded;
    for (float *c = pixels + HWY_DYNAMIC_DISPATCH(convertRow)(pixels, count, towardLinear) * 4; c < pixels + count * 4;
         c += 4) {
        const float alpha = c[3];
        for (int channel = 0; channel < 3; ++channel)
            c[channel] = alpha > 0 ? curve(c[channel] / alpha) * alpha : 0.0f;
        c[3] = alpha > 0 ? alpha : 0.0f;
    }
}

}  // namespace platform::imaging
#endif
