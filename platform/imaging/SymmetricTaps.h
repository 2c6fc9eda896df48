#pragma once

#include <cstddef>
#include <vector>

namespace platform::imaging {

// A symmetric filter along one axis of float pixels, in SIMD: each output value is the weighted
// sum of the input value at the same place and of the pairs `stride`, 2 `stride`, ... values
// before and after it. The stride chooses the axis: the channels of a pixel along a row, or a
// row's length down a column.
class SymmetricTaps {
public:
    // Weights of the centre and of each pair outwards.
    explicit SymmetricTaps(std::vector<float> weights) : m_weights(std::move(weights)) {}
    // The taps of the device's Gaussian pass of the deviation.
    static SymmetricTaps gaussian(double sigma);

    // Pairs on either side, that is how far reads reach beyond an output value, in strides.
    int reach() const { return int(m_weights.size()) - 1; }
    // Writes `count` values; input[-reach stride] to input[count - 1 + reach stride] are read.
    void apply(const float *input, float *output, std::ptrdiff_t count, std::ptrdiff_t stride) const;

private:
    std::vector<float> m_weights;
};

}  // namespace platform::imaging
