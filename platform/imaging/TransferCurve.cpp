/*
 * Tabulates a curve once, then answers each lookup by using the leading bits of the float as an
 * index. The three shared curves are built on first use and kept from then on.
 */
#include "platform/imaging/TransferCurve.h"

#include "platform/imaging/WorkingColour.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform::imaging {

using colour::linearFromSrgb;
using colour::srgbFromLinear;

TransferCurve::TransferCurve(const std::function<double(double)> &curve)
{
    // 1.0f gives 0x3F800 and indexBase is 0x2F800, so last is 65536: 2048 entries for each of 32
    // doublings, plus one for 1 itself.
    const int last = int(std::bit_cast<std::uint32_t>(1.0f) >> indexShift) - indexBase;
    m_table.resize(size_t(last) + 1);
    for (int index = 0; index <= last; ++index) {
        // Each entry holds the curve at the middle of the values it stands for.
        const std::uint32_t middle = (std::uint32_t(index + indexBase) << indexShift) | (1u << (indexShift - 1));
        m_table[size_t(index)] = float(curve(std::min(1.0, double(std::bit_cast<float>(middle)))));
    }
    m_table.back() = float(curve(1.0));
}

float TransferCurve::operator()(float value) const
{
    // Holding the value first keeps the index inside the table; 0.5 lands on entry 63488.
    const float held = std::clamp(value, darkest, 1.0f);
    return m_table[size_t((std::bit_cast<std::uint32_t>(held) >> indexShift) - std::uint32_t(indexBase))];
}

const TransferCurve &TransferCurve::encode()
{
    static const TransferCurve curve(srgbFromLinear);
    return curve;
}

const TransferCurve &TransferCurve::decode()
{
    static const TransferCurve curve(linearFromSrgb);
    return curve;
}

const TransferCurve &TransferCurve::unchanged()
{
    static const TransferCurve curve([](double value) { return value; });
    return curve;
}

}  // namespace platform::imaging
