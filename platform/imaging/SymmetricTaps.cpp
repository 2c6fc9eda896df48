// Compiled once for each SIMD instruction set Highway targets; the best the processor offers is
// chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/SymmetricTaps.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/SymmetricTaps.h"

#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void applyTaps(const float *input, float *output, std::ptrdiff_t count, std::ptrdiff_t stride, const float *weights,
               std::ptrdiff_t pairs)
{
    const hn::ScalableTag<float> d;
    const std::ptrdiff_t lanes = std::ptrdiff_t(hn::Lanes(d));
    std::ptrdiff_t at = 0;
    for (; at + lanes <= count; at += lanes) {
        auto sum = hn::Mul(hn::Set(d, weights[0]), hn::LoadU(d, input + at));
        for (std::ptrdiff_t pair = 1; pair <= pairs; ++pair) {
            const std::ptrdiff_t offset = pair * stride;
            const auto both = hn::Add(hn::LoadU(d, input + at - offset), hn::LoadU(d, input + at + offset));
            sum = hn::MulAdd(hn::Set(d, weights[pair]), both, sum);
        }
        hn::StoreU(sum, d, output + at);
    }
    for (; at < count; ++at) {
        float sum = weights[0] * input[at];
        for (std::ptrdiff_t pair = 1; pair <= pairs; ++pair)
            sum += weights[pair] * (input[at - pair * stride] + input[at + pair * stride]);
        output[at] = sum;
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(applyTaps);

// The device pass's weights: g(k) = q^(k^2) with q = exp(-1 / (2 sigma^2)), taken in pairs
// (k, k + 1) for odd k up to ceil(3 sigma), until a pair weighs nothing; normalised.
SymmetricTaps SymmetricTaps::gaussian(double sigma)
{
    const double reach = std::ceil(3 * sigma);
    const double q = std::exp(-0.5 / (sigma * sigma));
    std::vector<double> weights{1};
    for (double k = 1; k <= reach; k += 2) {
        const double first = std::pow(q, k * k), second = std::pow(q, (k + 1) * (k + 1));
        if (first + second < 1e-20)
            break;
        weights.push_back(first);
        weights.push_back(second);
    }
    double total = 1;
    for (size_t k = 1; k < weights.size(); ++k)
        total += 2 * weights[k];
    std::vector<float> normalised;
    for (double weight : weights)
        normalised.push_back(float(weight / total));
    return SymmetricTaps(std::move(normalised));
}

void SymmetricTaps::apply(const float *input, float *output, std::ptrdiff_t count, std::ptrdiff_t stride) const
{
    HWY_DYNAMIC_DISPATCH(applyTaps)(input, output, count, stride, m_weights.data(), reach());
}

}  // namespace platform::imaging
#endif
