#pragma once

#include <cstdint>
#include <vector>

namespace platform::imaging {

// A fixed factor times x to a fixed power p = numerator / denominator in floats, without a power
// function, within about two units of the float's last place. With x = 2^e m, m in [1, 2):
// x^p = 2^(e p) m^p, where e p is a whole number w and a fraction r / denominator; the factor
// times 2^(r / denominator) m^p is one of 32 cubics for each r, each the Taylor polynomial about
// the middle of its piece of [1, 2), and 2^w multiplies exactly. For positive x whose power is a
// normal float; infinity and NaN come out as they went in.
class RationalPower {
public:
    RationalPower(int numerator, int denominator, double factor = 1);

    float operator()(float x) const;

    // For the SIMD version (RationalPower-inl.h). The leading bits of the mantissa pick the
    // piece; its cubic is read at the mantissa less the piece's middle.
    static constexpr int pieceBits = 5;
    static constexpr std::uint32_t mantissaBits = 0x007fffff;
    static constexpr std::uint32_t pieceMask = mantissaBits & ~(mantissaBits >> pieceBits);
    static constexpr std::uint32_t pieceMiddle = 1u << (22 - pieceBits);
    static constexpr std::uint32_t one = 0x3f800000;
    static constexpr int pieces = 1 << pieceBits;
    // Four coefficients a cubic, the constant first; the cubics of the fraction r from
    // (r pieces + piece) 4 on.
    const float *cubics() const { return m_cubics.data(); }
    int numerator() const { return m_numerator; }
    int denominator() const { return m_denominator; }

private:
    // By a float's exponent field: where its fraction's cubics begin, and 2^whole.
    struct Octave {
        std::uint32_t first;
        float scale;
    };

    int m_numerator;
    int m_denominator;
    std::vector<float> m_cubics;
    std::vector<Octave> m_octaves;
};

}  // namespace platform::imaging
