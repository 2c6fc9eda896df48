// Compiled once for each SIMD instruction set Highway targets; the best the processor offers is
// chosen when the program runs. Built without contracting products and sums into fused ones, so
// that every lane rounds as the sampler's own reads of single points do.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each instruction set, so the path has to
// stay this file's own.
#define HWY_TARGET_INCLUDE "platform/imaging/SampledRuns.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/TransferCurve-inl.h"
#include "platform/imaging/SampledRuns.h"

#include "platform/imaging/TransferCurve.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// From here to HWY_AFTER_NAMESPACE the code is compiled once per instruction set, each copy in its
// own HWY_NAMESPACE so that the copies do not clash.
HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Crops in working space, maps the points that are left into the pixels' space, and measures
// coverage before clamping the positions. It loads and stores whole vectors, so it touches the
// lanes past count up to the next multiple of the vector's length.
void placeRun(const SamplePlacing &placing, const float *x, const float *y, int count, float *s, float *t,
              float *coverage)
{
    const hn::ScalableTag<float> d;
    const int lanes = int(hn::Lanes(d));
    const auto half = hn::Set(d, 0.5f), zero = hn::Zero(d), one = hn::Set(d, 1.0f);
    const auto lowX = hn::Set(d, placing.low[0]), lowY = hn::Set(d, placing.low[1]);
    const auto highX = hn::Set(d, placing.high[0]), highY = hn::Set(d, placing.high[1]);
    const std::array<float, 6> &m = placing.map;
    // Into the rectangle where it repeats, then within its texel centres.
    const auto held = [&](auto v, float low, float high) {
        // With low 10 and high 14, 15.5 is one turn too far and comes back as 11.5. An empty
        // rectangle skips the division by its length.
        const float length = high - low;
        if (placing.repeated && length > 0.0f) {
            const auto offset = hn::Sub(v, hn::Set(d, low));
            // Floor, not truncation, so that points before the rectangle wrap too: 9 lies -0.25 of
            // a turn from 10, floors to -1 and becomes 13.
            const auto turns = hn::Floor(hn::Div(offset, hn::Set(d, length)));
            v = hn::Add(hn::Set(d, low), hn::Sub(offset, hn::Mul(hn::Set(d, length), turns)));
        }
        // The lower bound is applied last, so it wins in a rectangle narrower than one texel.
        return hn::Max(hn::Min(v, hn::Set(d, high - 0.5f)), hn::Set(d, low + 0.5f));
    };
    for (int at = 0; at < count; at += lanes) {
        auto px = hn::LoadU(d, x + at), py = hn::LoadU(d, y + at);
        // A mask with no lane set: without a crop nothing is dropped.
        auto dropped = hn::FirstN(d, 0);
        // Tested before the map, while px and py are still in working space, where the crop is
        // given.
        if (placing.cropped)
            dropped = hn::Or(hn::Or(hn::Lt(px, hn::Set(d, placing.cropLow[0])), hn::Lt(py, hn::Set(d, placing.cropLow[1]))),
                             hn::Or(hn::Ge(px, hn::Set(d, placing.cropHigh[0])), hn::Ge(py, hn::Set(d, placing.cropHigh[1]))));
        if (placing.mapped) {
            // Both results are worked out before px and py change, since each needs the two old
            // values.
            const auto mappedX = hn::Add(hn::Add(hn::Mul(hn::Set(d, m[0]), px), hn::Mul(hn::Set(d, m[2]), py)), hn::Set(d, m[4]));
            const auto mappedY = hn::Add(hn::Add(hn::Mul(hn::Set(d, m[1]), px), hn::Mul(hn::Set(d, m[3]), py)), hn::Set(d, m[5]));
            px = mappedX;
            py = mappedY;
            if (placing.heldWithin) {
                px = held(px, placing.withinLow[0], placing.withinHigh[0]);
                py = held(py, placing.withinLow[1], placing.withinHigh[1]);
            }
        }
        // The distance to the nearer of two opposite edges, negative outside them.
        const auto insideX = hn::Min(hn::Sub(px, lowX), hn::Sub(highX, px));
        const auto insideY = hn::Min(hn::Sub(py, lowY), hn::Sub(highY, py));
        // Coverage falls from 1 to 0 over one pixel centred on the edge: 0.25 inside gives 0.75,
        // on the edge 0.5, half a pixel outside 0. Near a corner the two directions multiply, 0.5
        // by 0.5 giving 0.25.
        const auto part = [&](auto inside) { return hn::Min(hn::Max(hn::Add(inside, half), zero), one); };
        auto covered = placing.nearest ? hn::IfThenElseZero(hn::And(hn::Gt(insideX, zero), hn::Gt(insideY, zero)), one)
                                       : hn::Mul(part(insideX), part(insideY));
        covered = hn::IfThenZeroElse(dropped, covered);
        // Points with no coverage are held at a texel centre as well, because readEightBitRun()
        // fetches texels for every lane whatever its coverage.
        hn::StoreU(hn::Max(hn::Min(px, hn::Sub(highX, half)), hn::Add(lowX, half)), d, s + at);
        hn::StoreU(hn::Max(hn::Min(py, hn::Sub(highY, half)), hn::Add(lowY, half)), d, t + at);
        hn::StoreU(covered, d, coverage + at);
    }
}

// Needs positions already held by placeRun(), since nothing here checks them against the picture.
// Filtering happens on the stored levels in integers, and only the result is decoded and scaled by
// coverage.
void readEightBitRun(const EightBitRows &picture, bool nearest, const float *s, const float *t, const float *coverage,
                     int count, float *out)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const int lanes = int(hn::Lanes(d));
    const auto *words = reinterpret_cast<const std::int32_t *>(picture.bits);
    // The gather counts in 32-bit words, not bytes: with 1024 bytes a line, row 3 and column 5 is
    // word 3 * 256 + 5 = 773.
    const auto wordsPerLine = hn::Set(di, std::int32_t(picture.bytesPerLine / 4));
    const auto lastColumn = hn::Set(di, picture.lastColumn), lastRow = hn::Set(di, picture.lastRow);
    const auto oneI = hn::Set(di, 1), levels = hn::Set(di, 255), roundingI = hn::Set(di, 128);
    const auto texels = [&](auto column, auto row) { return hn::GatherIndex(di, words, hn::Add(hn::Mul(row, wordsPerLine), column)); };
    // Red, green, blue and alpha of ARGB words.
    const auto channel = [&](auto words, int index) {
        // The words are signed, so shifting down an alpha of 128 or more brings sign bits with it;
        // the mask with 255 clears them.
        return hn::And(index == 3 ? hn::ShiftRight<24>(words)
                       : index == 0 ? hn::ShiftRight<16>(words)
                       : index == 1 ? hn::ShiftRight<8>(words)
                                    : words,
                       levels);
    };
    const auto between = [&](auto from, auto to, auto weight) {
        // From 10 to 20 at weight 64: (640 + 128) >> 8 = 3, giving 13. Downward, 20 to 10: (-640 +
        // 128) >> 8 = -2, giving 18, as the shift keeps the sign.
        return hn::Add(from, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(to, from), weight), roundingI)));
    };
    const float *table = TransferCurve::decode().table();
    const auto zero = hn::Zero(d), scale = hn::Set(d, 255.0f);
    HWY_ALIGN float rest[hn::MaxLanes(d) * 4];
    for (int at = 0; at < count; at += lanes) {
        const auto across = hn::LoadU(d, s + at), down = hn::LoadU(d, t + at);
        std::array<decltype(hn::Zero(di)), 4> stored;
        if (nearest) {
            // Held within the valid pixels' centres, so never below 0: truncated is floored.
            const auto words = texels(hn::ConvertTo(di, across), hn::ConvertTo(di, down));
            for (int k = 0; k < 4; ++k)
                stored[size_t(k)] = channel(words, k);
        } else {
            // As filteredEightBitTexels(): the place held to 1/256 of a texel, each step between
            // two texels rounded to a whole level.
            const auto fixedS = hn::ConvertTo(di, hn::Add(hn::Mul(hn::Sub(across, hn::Set(d, 0.5f)), hn::Set(d, 256.0f)), hn::Set(d, 0.5f)));
            const auto fixedT = hn::ConvertTo(di, hn::Add(hn::Mul(hn::Sub(down, hn::Set(d, 0.5f)), hn::Set(d, 256.0f)), hn::Set(d, 0.5f)));
            // A place of 3.75 is 3.25 texels past the first centre, 832 in 256ths: texel 3 with
            // weight 64.
            const auto left = hn::ShiftRight<8>(fixedS), top = hn::ShiftRight<8>(fixedT);
            const auto wx = hn::And(fixedS, levels), wy = hn::And(fixedT, levels);
            const auto a = texels(left, top);
            // The shortcut saves three gathers and changes no result, since a weight of 0 adds 128
            // >> 8 = 0 in between().
            if (hn::AllTrue(di, hn::Eq(hn::Or(wx, wy), hn::Zero(di)))) {
                // Every point on a texel's centre (a picture moved by whole pixels): each read its texel.
                for (int k = 0; k < 4; ++k)
                    stored[size_t(k)] = channel(a, k);
            } else {
                // A point on the last column or row has no further neighbour, so the last one
                // stands in and the gather stays within the picture.
                const auto right = hn::Min(hn::Add(left, oneI), lastColumn), bottom = hn::Min(hn::Add(top, oneI), lastRow);
                const auto b = texels(right, top), c = texels(left, bottom), e = texels(right, bottom);
                for (int k = 0; k < 4; ++k)
                    stored[size_t(k)] = between(between(channel(a, k), channel(b, k), wx),
                                                between(channel(c, k), channel(e, k), wx), wy);
            }
        }
        // Decoded as the device decodes an 8-bit texture's read: each colour over alpha through the
        // curve, times alpha again; nothing where alpha is 0.
        const auto alpha = hn::Div(hn::ConvertTo(d, stored[3]), scale);
        const auto opaque = hn::Gt(alpha, zero);
        // Where alpha is 0 the divisor becomes 1, so the division stays finite; the opaque mask
        // then zeroes the colour.
        const auto over = hn::IfThenElse(opaque, alpha, hn::Set(d, 1.0f));
        const auto covered = hn::LoadU(d, coverage + at);
        const auto decoded = [&](int k) {
            const auto value = hn::Div(hn::ConvertTo(d, stored[size_t(k)]), scale);
            // Stored 64 under alpha 128 looks up 0.5. Colour and alpha are both scaled by
            // coverage, so the pixel stays premultiplied.
            return hn::Mul(covered, hn::IfThenElseZero(opaque, hn::Mul(throughTable(d, table, hn::Div(value, over)), alpha)));
        };
        const auto red = decoded(0), green = decoded(1), blue = decoded(2);
        const auto kept = hn::Mul(covered, alpha);
        if (at + lanes <= count) {
            hn::StoreInterleaved4(red, green, blue, kept, d, out + qsizetype(at) * 4);
        } else {
            // The last vector may hold fewer points than lanes, and out need only have room for
            // count points. With 8 lanes and count 10, two points, 8 floats, are copied from the
            // buffer.
            hn::StoreInterleaved4(red, green, blue, kept, d, rest);
            std::memcpy(out + qsizetype(at) * 4, rest, size_t(count - at) * 4 * sizeof *rest);
        }
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging::sampledruns {

// The tables of compiled copies that HWY_DYNAMIC_DISPATCH picks from; HWY_ONCE keeps them to a
// single pass.
HWY_EXPORT(placeRun);
HWY_EXPORT(readEightBitRun);

void place(const SamplePlacing &placing, const float *x, const float *y, int count, float *s, float *t, float *coverage)
{
    HWY_DYNAMIC_DISPATCH(placeRun)(placing, x, y, count, s, t, coverage);
}

void readEightBit(const EightBitRows &picture, bool nearest, const float *s, const float *t, const float *coverage,
                  int count, float *out)
{
    HWY_DYNAMIC_DISPATCH(readEightBitRun)(picture, nearest, s, t, coverage, count, out);
}

}  // namespace platform::imaging::sampledruns
#endif
