// Compiled once for each SIMD instruction set Highway targets; the best the processor offers is
// chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/HalfFloats.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/HalfFloats.h"

#include <algorithm>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

void widenHalves(const quint16 *halves, float *floats, std::ptrdiff_t count)
{
    const hn::ScalableTag<float> d;
    const hn::Rebind<hwy::float16_t, decltype(d)> dh;
    const auto *in = reinterpret_cast<const hwy::float16_t *>(halves);
    const std::ptrdiff_t lanes = std::ptrdiff_t(hn::Lanes(d));
    std::ptrdiff_t at = 0;
    for (; at + lanes <= count; at += lanes)
        hn::StoreU(hn::PromoteTo(d, hn::LoadU(dh, in + at)), d, floats + at);
    if (at < count) {
        // The last few through a vector's worth of room.
        HWY_ALIGN hwy::float16_t rest[hn::MaxLanes(d)] = {};
        HWY_ALIGN float widened[hn::MaxLanes(d)];
        std::memcpy(rest, in + at, size_t(count - at) * sizeof *rest);
        hn::Store(hn::PromoteTo(d, hn::Load(dh, rest)), d, widened);
        std::copy(widened, widened + (count - at), floats + at);
    }
}

void narrowFloats(const float *floats, quint16 *halves, std::ptrdiff_t count)
{
    const hn::ScalableTag<float> d;
    const hn::Rebind<hwy::float16_t, decltype(d)> dh;
    auto *out = reinterpret_cast<hwy::float16_t *>(halves);
    const std::ptrdiff_t lanes = std::ptrdiff_t(hn::Lanes(d));
    std::ptrdiff_t at = 0;
    for (; at + lanes <= count; at += lanes)
        hn::StoreU(hn::DemoteTo(dh, hn::LoadU(d, floats + at)), dh, out + at);
    if (at < count) {
        HWY_ALIGN float rest[hn::MaxLanes(d)] = {};
        HWY_ALIGN hwy::float16_t narrowed[hn::MaxLanes(d)];
        std::copy(floats + at, floats + count, rest);
        hn::Store(hn::DemoteTo(dh, hn::Load(d, rest)), dh, narrowed);
        std::memcpy(out + at, narrowed, size_t(count - at) * sizeof *narrowed);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(widenHalves);
HWY_EXPORT(narrowFloats);

void HalfFloats::widen(const quint16 *halves, float *floats, std::ptrdiff_t count)
{
    HWY_DYNAMIC_DISPATCH(widenHalves)(halves, floats, count);
}

void HalfFloats::narrow(const float *floats, quint16 *halves, std::ptrdiff_t count)
{
    HWY_DYNAMIC_DISPATCH(narrowFloats)(floats, halves, count);
}

}  // namespace platform::imaging
#endif
