// RationalPower in SIMD, for the files Highway compiles once for each instruction set: included
// inside their per-target part, so guarded per target as Highway's own headers are.
#if defined(QUORVANTA_RATIONAL_POWER_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QUORVANTA_RATIONAL_POWER_INL_H
#undef QUORVANTA_RATIONAL_POWER_INL_H
#else
#define QUORVANTA_RATIONAL_POWER_INL_H
#endif

#include "platform/imaging/RationalPower.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

// The power of each of the values, as RationalPower::operator() works it out. Any value reads
// within the tables, so lanes whose result is not used may hold anything.
template <class D, class V>
V raised(D floats, const RationalPower &power, V x)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::RebindToSigned<D> integers;
    const auto bits = hn::BitCast(integers, x);
    const auto field = [&](std::uint32_t mask, std::uint32_t with) {
        return hn::BitCast(floats, hn::Or(hn::And(bits, hn::Set(integers, std::int32_t(mask))),
                                          hn::Set(integers, std::int32_t(with))));
    };
    const auto offset = hn::Sub(field(RationalPower::mantissaBits, RationalPower::one),
                                field(RationalPower::pieceMask, RationalPower::one | RationalPower::pieceMiddle));
    // e p = whole + rest / denominator, whole rounded down: exact in floats at these sizes.
    const auto exponent = hn::Sub(hn::And(hn::ShiftRight<23>(bits), hn::Set(integers, 0xff)), hn::Set(integers, 127));
    const auto scaled = hn::Mul(hn::ConvertTo(floats, exponent), hn::Set(floats, float(power.numerator())));
    const auto denominator = hn::Set(floats, float(power.denominator()));
    const auto whole = hn::Floor(hn::Div(scaled, denominator));
    const auto rest = hn::ConvertTo(integers, hn::NegMulAdd(whole, denominator, scaled));
    // The cubic's first coefficient: the piece's leading bits shifted down to its index times four.
    const auto piece = hn::ShiftRight<23 - RationalPower::pieceBits - 2>(
        hn::And(bits, hn::Set(integers, std::int32_t(RationalPower::pieceMask))));
    const auto first = hn::Add(hn::ShiftLeft<RationalPower::pieceBits + 2>(rest), piece);
    const auto coefficient = [&](int term) { return hn::GatherIndex(floats, power.cubics() + term, first); };
    const auto cubic = hn::MulAdd(
        hn::MulAdd(hn::MulAdd(coefficient(3), offset, coefficient(2)), offset, coefficient(1)), offset, coefficient(0));
    const auto held = hn::Min(hn::Max(hn::ConvertTo(integers, whole), hn::Set(integers, -126)), hn::Set(integers, 128));
    const auto twoToWhole = hn::BitCast(floats, hn::ShiftLeft<23>(hn::Add(held, hn::Set(integers, 127))));
    const auto result = hn::Mul(cubic, twoToWhole);
    return hn::IfThenElse(hn::Le(x, hn::Set(floats, hwy::HighestValue<float>())), result, x);
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#endif
