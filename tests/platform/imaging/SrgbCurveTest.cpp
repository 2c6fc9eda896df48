#include "platform/imaging/RationalPower.h"
#include "platform/imaging/SrgbCurve.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QFloat16>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using platform::imaging::RationalPower;
using platform::imaging::SrgbCurve;
namespace colour = platform::imaging::colour;

// Named apart, since the test files may be compiled as one.
namespace srgbcurvetests {

constexpr float infinity = std::numeric_limits<float>::infinity();

// Every value a half float holds (negatives, infinities and NaNs among them), every 8-bit level
// as a fraction of 255, and the edges: the curve's joints, the float's extremes, zeros.
std::vector<float> everyValue()
{
    std::vector<float> values;
    for (int bits = 0; bits < 0x10000; ++bits)
        values.push_back(float(std::bit_cast<qfloat16>(quint16(bits))));
    for (int level = 0; level < 256; ++level)
        values.push_back(float(level) / 255);
    for (float edge : {0.0f, -0.0f, 1.0f, -1.0f, 0.0031308f, 0.04045f, std::nextafter(0.0031308f, 1.0f),
                       std::nextafter(0.04045f, 0.0f), std::numeric_limits<float>::min(),
                       std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 1e20f, 1e30f,
                       -infinity, infinity, std::numeric_limits<float>::quiet_NaN()})
        values.push_back(edge);
    return values;
}

// What the curve gives in exact arithmetic, negative values counting as 0.
float exactly(float value, bool towardLinear)
{
    if (std::isnan(value))
        return value;
    const double held = std::max(double(value), 0.0);
    return float(towardLinear ? colour::linearFromSrgb(held) : colour::srgbFromLinear(held));
}

// Within about two units of the float's last place of the exact value (or one step of the
// smallest floats), or the same special value.
::testing::AssertionResult nearExact(float value, float result, float exact)
{
    const float within = std::max(3e-7f * std::abs(exact), std::numeric_limits<float>::denorm_min());
    const bool same = (std::isnan(exact) && std::isnan(result)) || result == exact || std::abs(result - exact) <= within;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << value << ": " << result << " instead of " << exact;
}

// The level of 8 bits a value is written as.
int level(float value)
{
    return int(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace srgbcurvetests

using namespace srgbcurvetests;

TEST(SrgbCurve, BothDirectionsFollowTheExactCurveAtEveryHalfFloatAndEdge)
{
    const std::vector<float> values = everyValue();
    for (const bool towardLinear : {false, true}) {
        SCOPED_TRACE(towardLinear ? "toward linear" : "toward encoded");
        for (const float value : values) {
            const float result = towardLinear ? SrgbCurve::linear(value) : SrgbCurve::encoded(value);
            EXPECT_TRUE(nearExact(value, result, exactly(value, towardLinear)));
        }
        // The same values a run at a time, runs of odd lengths ending past the last whole vector.
        for (const size_t skipped : {size_t(1), size_t(7), values.size() - 13}) {
            std::vector<float> run(values.begin() + std::ptrdiff_t(skipped), values.end());
            SrgbCurve::convertValues(run.data(), std::ptrdiff_t(run.size()), towardLinear);
            for (size_t at = 0; at < run.size(); ++at)
                EXPECT_TRUE(nearExact(values[skipped + at], run[at], exactly(values[skipped + at], towardLinear)))
                    << "at " << at << " of a run of " << run.size();
        }
    }
}

TEST(SrgbCurve, EightBitLevelsComeOutAsTheExactCurveWritesThem)
{
    // Every 8-bit level decoded and every 16-bit level of linear light encoded, written in 8 bits.
    for (int code = 0; code < 256; ++code) {
        const float encoded = float(code) / 255;
        EXPECT_EQ(level(SrgbCurve::linear(encoded)), level(exactly(encoded, true))) << "code " << code;
        EXPECT_EQ(level(SrgbCurve::encoded(SrgbCurve::linear(encoded))), code) << "code " << code;
    }
    // Of linear light in 16-bit levels, a level lying within a rounding of a half may go the
    // other way: never further.
    int differing = 0;
    for (int code = 0; code < 65536; ++code) {
        const float linear = float(code) / 65535;
        const int written = level(SrgbCurve::encoded(linear)), exact = level(exactly(linear, false));
        EXPECT_LE(std::abs(written - exact), 1) << "linear " << linear;
        differing += written != exact;
    }
    EXPECT_LE(differing, 65536 / 10000);
}

TEST(SrgbCurve, ConvertedPixelsFollowTheCurveOnStraightColourAtEveryPlaceOfTheRow)
{
    // Rows longer and shorter than a vector, covered, half covered and not covered.
    const std::vector<float> values = everyValue();
    for (const bool towardLinear : {false, true}) {
        for (const float alpha : {1.0f, 0.5f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            SCOPED_TRACE(testing::Message() << (towardLinear ? "toward linear" : "toward encoded") << ", alpha " << alpha);
            for (const int count : {1, 3, 7, 8, 17, 1000}) {
                // Premultiplied colours picked across the values.
                std::vector<float> input;
                for (int pixel = 0; pixel < count; ++pixel) {
                    for (int channel = 0; channel < 3; ++channel)
                        input.push_back(values[size_t(pixel * 3 + channel) * 97 % values.size()] * alpha);
                    input.push_back(alpha);
                }
                std::vector<float> converted = input;
                SrgbCurve::convertPixels(converted.data(), count, towardLinear);
                for (int pixel = 0; pixel < count; ++pixel) {
                    const float *in = input.data() + pixel * 4, *out = converted.data() + pixel * 4;
                    const bool covered = alpha > 0;
                    EXPECT_EQ(out[3], covered ? alpha : 0.0f);
                    for (int channel = 0; channel < 3; ++channel) {
                        const float exact = covered ? exactly(in[channel] / alpha, towardLinear) * alpha : 0.0f;
                        EXPECT_TRUE(nearExact(in[channel], out[channel], exact)) << "pixel " << pixel << " of " << count;
                    }
                }
            }
        }
    }
}

TEST(RationalPower, FollowsThePowerOverTheFloatsItIsMadeFor)
{
    struct Case {
        int numerator;
        int denominator;
        float lowest;
    };
    // Each power, times a factor, from the smallest value whose power is a normal float.
    for (const Case c : {Case{5, 12, 1e-30f}, Case{12, 5, 1e-15f}, Case{1, 2, 1e-37f}, Case{3, 1, 1e-12f},
                         Case{-1, 3, 1e-30f}, Case{7, 4, 1e-21f}}) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator);
        const double factor = 0.75;
        const RationalPower power(c.numerator, c.denominator, factor);
        const double exponent = double(c.numerator) / c.denominator;
        // Every 2^-10 of an octave from the lowest value to the largest float.
        for (float value = c.lowest; value < std::numeric_limits<float>::max(); value *= 1.0f + 0x1p-10f) {
            const float exact = float(factor * std::pow(double(value), exponent));
            EXPECT_TRUE(nearExact(value, power(value), exact));
        }
        EXPECT_EQ(power(infinity), infinity);
        EXPECT_TRUE(std::isnan(power(std::numeric_limits<float>::quiet_NaN())));
    }
}
