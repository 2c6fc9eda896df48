#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::imaging {

// A curve on values from 0 to 1 (the sRGB transfer curve, its inverse, or none at all),
// tabulated by the leading bits of the value's float, so that its steps are a fixed fraction of
// the value however dark: a lookup instead of a power per channel and pixel. Values below 0
// read as 0, above 1 as 1.
class TransferCurve {
public:
    explicit TransferCurve(const std::function<double(double)> &curve);

    float operator()(float value) const;
    const float *table() const { return m_table.data(); }
    // The index of a value in table(): its float's bits shifted right by indexShift, less
    // indexBase, between 0 and the last entry (for SIMD lookups of the same table).
    static constexpr int indexShift = 12;
    // Values below this read as it: far darker than the darkest step of a 16-bit channel.
    static constexpr float darkest = 0x1p-32f;
    static constexpr int indexBase = int(std::bit_cast<std::uint32_t>(darkest) >> indexShift);

    // Encoded sRGB from linear light and back; and values left as they are.
    static const TransferCurve &encode();
    static const TransferCurve &decode();
    static const TransferCurve &unchanged();

private:
    std::vector<float> m_table;
};

}  // namespace platform::imaging
