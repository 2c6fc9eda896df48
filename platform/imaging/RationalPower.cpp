#include "platform/imaging/RationalPower.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace platform::imaging {

RationalPower::RationalPower(int numerator, int denominator, double factor)
    : m_numerator(numerator), m_denominator(denominator)
{
    const double power = double(numerator) / denominator;
    for (int rest = 0; rest < denominator; ++rest) {
        const double fraction = factor * std::exp2(double(rest) / denominator);
        for (int piece = 0; piece < pieces; ++piece) {
            // The Taylor terms of m^p about the middle c: c^p, p c^(p-1), p (p-1) c^(p-2) / 2, ...
            // Over half a piece, 1/64, the fourth term left out stays below 3e-9 of the power.
            const double middle = 1 + (piece + 0.5) / pieces;
            double coefficient = fraction;
            for (int term = 0; term < 4; ++term) {
                m_cubics.push_back(float(coefficient * std::pow(middle, power - term)));
                coefficient *= (power - term) / (term + 1);
            }
        }
    }
    for (int field = 0; field < 256; ++field) {
        // e p = whole + rest / denominator, whole rounded down.
        const int scaled = (field - 127) * numerator;
        const int whole = scaled >= 0 ? scaled / denominator : -((denominator - 1 - scaled) / denominator);
        const int rest = scaled - whole * denominator;
        // Beyond the largest float's octave the power of two is infinite.
        const float scale = std::bit_cast<float>(std::uint32_t(std::clamp(whole, -126, 128) + 127) << 23);
        m_octaves.push_back({std::uint32_t(rest * pieces * 4), scale});
    }
}

float RationalPower::operator()(float x) const
{
    if (!(x < std::numeric_limits<float>::infinity()))
        return x;
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const float mantissa = std::bit_cast<float>((bits & mantissaBits) | one);
    const float middle = std::bit_cast<float>((bits & pieceMask) | one | pieceMiddle);
    const float offset = mantissa - middle;
    const Octave &octave = m_octaves[(bits >> 23) & 0xff];
    const float *c = m_cubics.data() + octave.first + ((bits & pieceMask) >> (23 - pieceBits - 2));
    return (c[0] + offset * (c[1] + offset * (c[2] + offset * c[3]))) * octave.scale;
}

}  // namespace platform::imaging
