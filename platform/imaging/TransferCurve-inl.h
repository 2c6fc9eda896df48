// TransferCurve's lookup in SIMD, for the files Highway compiles once for each instruction set:
// included inside their per-target part, so guarded per target as Highway's own headers are.
#if defined(QUORVANTA_TRANSFER_CURVE_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QUORVANTA_TRANSFER_CURVE_INL_H
#undef QUORVANTA_TRANSFER_CURVE_INL_H
#else
#define QUORVANTA_TRANSFER_CURVE_INL_H
#endif

#include "platform/imaging/TransferCurve.h"

#include <hwy/highway.h>

#include <bit>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

// The curve's values (its table()) at the values given, held between 0 and 1 as
// TransferCurve::operator() holds them.
template <class D, class V>
V throughTable(D floats, const float *table, V values)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::RebindToSigned<D> integers;
    const auto held = hn::Min(hn::Max(values, hn::Set(floats, TransferCurve::darkest)), hn::Set(floats, 1.0f));
    const auto index = hn::Sub(hn::ShiftRight<TransferCurve::indexShift>(hn::BitCast(integers, held)),
                               hn::Set(integers, TransferCurve::indexBase));
    return hn::GatherIndex(floats, table, index);
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#endif
