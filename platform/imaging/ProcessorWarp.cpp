// The reading of 8-bit pictures, the common case, is compiled once for each SIMD instruction set
// Highway targets; the best the processor offers is chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/ProcessorWarp.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/ProcessorWarp.h"

#include "platform/imaging/EightBitTexels.h"
#include "platform/imaging/TextureUnitDecoding.h"
#include "platform/imaging/TransferCurve-inl.h"
#include "platform/imaging/TransferCurve.h"

#include <QFloat16>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Where the pixels of one row read a picture through a map (m11, m12, m13, m21, m22, m23, dx,
// dy, m33), a vector of pixels at a time. A quad's part of the picture (left, top, right, bottom,
// then the side of a line: x, y, z) decides which points draw; none for a picture that is not a
// quad's.
template <class D>
struct PictureReads {
    using V = hn::Vec<D>;
    using VI = hn::Vec<hn::RebindToSigned<D>>;

    PictureReads(D d, const float *map, int width, int height, const float *quad, bool repeated, float centreY)
        : floats(d), quad(quad != nullptr), repeated(repeated), right(hn::Set(d, float(width))),
          bottom(hn::Set(d, float(height))), shownLeft(hn::Set(d, quad ? quad[0] : 0.0f)),
          shownTop(hn::Set(d, quad ? quad[1] : 0.0f)), shownRight(quad ? hn::Set(d, quad[2]) : right),
          shownBottom(quad ? hn::Set(d, quad[3]) : bottom), sideX(hn::Set(d, quad ? quad[4] : 0.0f)),
          sideY(hn::Set(d, quad ? quad[5] : 0.0f)), sideZ(hn::Set(d, quad ? quad[6] : 1.0f)),
          m11(hn::Set(d, map[0])), m12(hn::Set(d, map[1])), m13(hn::Set(d, map[2])),
          // The row's part of each sum, added in the order the scalar reading adds it.
          yPartS(hn::Set(d, map[3] * centreY)), yPartT(hn::Set(d, map[4] * centreY)),
          yPartW(hn::Set(d, map[5] * centreY)), dx(hn::Set(d, map[6])), dy(hn::Set(d, map[7])), m33(hn::Set(d, map[8])),
          lastColumn(hn::Set(hn::RebindToSigned<D>(), width - 1)), lastRow(hn::Set(hn::RebindToSigned<D>(), height - 1))
    {
    }

    // For the pixels whose centres lie from x on: where they read (texel centres at whole
    // numbers, held within the picture), how much of each the picture covers, and which of
    // them draw at all; false where none does.
    bool read(V x, V &s, V &t, V &coverage, hn::Mask<D> &inside) const
    {
        const auto zero = hn::Zero(floats), half = hn::Set(floats, 0.5f), one = hn::Set(floats, 1.0f);
        const auto w = hn::Add(hn::Add(hn::Mul(m13, x), yPartW), m33);
        s = hn::Div(hn::Add(hn::Add(hn::Mul(m11, x), yPartS), dx), w);
        t = hn::Div(hn::Add(hn::Add(hn::Mul(m12, x), yPartT), dy), w);
        coverage = one;
        inside = hn::And(hn::And(hn::Ge(s, shownLeft), hn::Lt(s, shownRight)),
                         hn::And(hn::Ge(t, shownTop), hn::Lt(t, shownBottom)));
        if (quad)
            inside = hn::And(inside, hn::Ge(hn::Add(hn::Add(hn::Mul(sideX, s), hn::Mul(sideY, t)), sideZ), zero));
        if (repeated) {
            // Every point reads the picture, its edge pixels beyond it (not numbers: the first).
            inside = hn::Eq(s, s);
            inside = hn::And(inside, hn::Eq(t, t));
        } else if (!quad) {
            const auto across = hn::Min(hn::Max(hn::Add(hn::Min(s, hn::Sub(right, s)), half), zero), one);
            const auto down = hn::Min(hn::Max(hn::Add(hn::Min(t, hn::Sub(bottom, t)), half), zero), one);
            coverage = hn::Mul(across, down);
            inside = hn::Gt(coverage, zero);
        }
        if (hn::AllFalse(floats, inside))
            return false;
        // Points outside (or not numbers at all) read the first pixel, and draw nothing; beyond
        // the edges of a repeating picture, its edge pixels.
        s = hn::Sub(hn::Min(hn::Max(hn::IfThenElseZero(inside, s), half), hn::Sub(right, half)), half);
        t = hn::Sub(hn::Min(hn::Max(hn::IfThenElseZero(inside, t), half), hn::Sub(bottom, half)), half);
        return true;
    }

    // The four pixels (words `stride` to a row) around each read: upper left, upper right,
    // lower left, lower right.
    void around(const std::int32_t *pixels, std::int32_t stride, VI left, VI top, VI (&corners)[4]) const
    {
        const hn::RebindToSigned<D> integers;
        const auto step = hn::Set(integers, 1), rowWords = hn::Set(integers, stride);
        const auto next = hn::Min(hn::Add(left, step), lastColumn);
        const auto upper = hn::Mul(top, rowWords), lower = hn::Mul(hn::Min(hn::Add(top, step), lastRow), rowWords);
        corners[0] = hn::GatherIndex(integers, pixels, hn::Add(upper, left));
        corners[1] = hn::GatherIndex(integers, pixels, hn::Add(upper, next));
        corners[2] = hn::GatherIndex(integers, pixels, hn::Add(lower, left));
        corners[3] = hn::GatherIndex(integers, pixels, hn::Add(lower, next));
    }

    D floats;
    bool quad;
    bool repeated;
    V right, bottom, shownLeft, shownTop, shownRight, shownBottom, sideX, sideY, sideZ, m11, m12, m13, yPartS, yPartT, yPartW, dx, dy, m33;
    VI lastColumn, lastRow;
};

// The colour laid source over onto the pixels (premultiplied RGBA floats).
template <class D, class V>
void layOver(D floats, float *pixels, V red, V green, V blue, V alpha)
{
    V r, g, b, a;
    hn::LoadInterleaved4(floats, pixels, r, g, b, a);
    const auto rest = hn::Sub(hn::Set(floats, 1.0f), alpha);
    hn::StoreInterleaved4(hn::MulAdd(r, rest, red), hn::MulAdd(g, rest, green), hn::MulAdd(b, rest, blue),
                          hn::MulAdd(a, rest, alpha), floats, pixels);
}

// One channel of 8-bit words, shifted down by the bits given.
template <int shift, class VI>
VI channel(VI words)
{
    return hn::And(hn::ShiftRight<shift>(words), hn::Set(hn::DFromV<VI>(), 0xff));
}

// Runs the body on each whole vector of pixels from the centre firstX on of which any reads the
// picture, with what PictureReads::read() answers for them and how many pixels lie before them.
// Answers how many pixels it went over: whole vectors, the rest is left to the caller.
template <class D, class Body>
int eachRead(const PictureReads<D> &reads, float firstX, int count, const Body &body)
{
    const int lanes = int(hn::Lanes(reads.floats));
    int done = 0;
    for (; done + lanes <= count; done += lanes) {
        hn::Vec<D> s, t, coverage;
        hn::Mask<D> inside;
        if (reads.read(hn::Add(hn::Set(reads.floats, firstX + float(done)), hn::Iota(reads.floats, 0.0f)), s, t, coverage, inside))
            body(done, s, t, coverage, inside);
    }
    return done;
}

// Lays opaque 8-bit pixels (RGB32 words, `stride` words a row) read through the map over the
// row, a vector of pixels at a time from the centre (firstX, centreY), bilinear; the pixels'
// channels become values through the table of 256 (without one, each level / 255, what the
// table of encoded values holds, worked out instead of read). Given a silhouette colour
// (premultiplied RGBA), lays that colour as far as the picture covers instead. Answers how many
// pixels it drew: whole vectors, the rest is left to the caller.
int drawOpaqueBytes(const std::int32_t *pixels, std::int32_t stride, int width, int height, const float *map,
                    const float *values, const float *silhouette, const float *quad, bool repeated, float *row, float firstX,
                    float centreY, int count)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const PictureReads reads(df, map, width, height, quad, repeated, centreY);
    const auto lerp = [](auto from, auto to, auto weight) { return hn::MulAdd(hn::Sub(to, from), weight, from); };
    const auto levels = hn::Set(df, 255.0f);
    return eachRead(reads, firstX, count, [&](int done, auto s, auto t, auto coverage, auto inside) {
        if (silhouette) {
            const auto covered = hn::IfThenElseZero(inside, coverage);
            const auto tinted = [&](int channel) { return hn::Mul(hn::Set(df, silhouette[channel]), covered); };
            layOver(df, row + std::ptrdiff_t(done) * 4, tinted(0), tinted(1), tinted(2), tinted(3));
            return;
        }
        const auto left = hn::ConvertTo(di, s), top = hn::ConvertTo(di, t);
        const auto across = hn::Sub(s, hn::ConvertTo(df, left)), down = hn::Sub(t, hn::ConvertTo(df, top));
        hn::Vec<decltype(di)> corners[4];
        reads.around(pixels, stride, left, top, corners);
        const auto filtered = [&](auto shifted) {
            const auto value = [&](int corner) {
                const auto level = shifted(corners[corner]);
                return values ? hn::GatherIndex(df, values, level) : hn::Div(hn::ConvertTo(df, level), levels);
            };
            const auto read = lerp(lerp(value(0), value(1), across), lerp(value(2), value(3), across), down);
            return hn::IfThenElseZero(inside, hn::Mul(read, coverage));
        };
        layOver(df, row + std::ptrdiff_t(done) * 4, filtered([](auto p) { return channel<16>(p); }),
                filtered([](auto p) { return channel<8>(p); }), filtered([](auto p) { return channel<0>(p); }),
                hn::IfThenElseZero(inside, coverage));
    });
}

// Lays premultiplied 8-bit pixels (ARGB32_Premultiplied words) read through the map over the
// row, as drawOpaqueBytes() does, but read as the device reads them: filtered as stored, the
// place of a read held to 1/256 of a texel and each step rounded to a whole level, then the
// colour through the curve's table before premultiplication.
int drawPremultipliedBytes(const std::int32_t *pixels, std::int32_t stride, int width, int height, const float *map,
                           const float *curve, const float *quad, bool repeated, float *row, float firstX, float centreY,
                           int count)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const PictureReads reads(df, map, width, height, quad, repeated, centreY);
    const auto zero = hn::Zero(df), half = hn::Set(df, 0.5f);
    const auto fraction = hn::Set(di, 255), rounding = hn::Set(di, 128);
    const auto sixteenths = hn::Set(df, 256.0f), levels = hn::Set(df, 255.0f);
    const auto between = [&](auto from, auto to, auto weight) {
        return hn::Add(from, hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Sub(to, from), weight), rounding)));
    };
    return eachRead(reads, firstX, count, [&](int done, auto s, auto t, auto coverage, auto inside) {
        const auto fixedS = hn::ConvertTo(di, hn::MulAdd(s, sixteenths, half));
        const auto fixedT = hn::ConvertTo(di, hn::MulAdd(t, sixteenths, half));
        const auto across = hn::And(fixedS, fraction), down = hn::And(fixedT, fraction);
        hn::Vec<decltype(di)> corners[4];
        reads.around(pixels, stride, hn::ShiftRight<8>(fixedS), hn::ShiftRight<8>(fixedT), corners);
        const auto read = [&](auto shifted) {
            const auto level = between(between(shifted(corners[0]), shifted(corners[1]), across),
                                       between(shifted(corners[2]), shifted(corners[3]), across), down);
            return hn::IfThenElseZero(inside, hn::Mul(hn::Div(hn::ConvertTo(df, level), levels), coverage));
        };
        const auto alpha = read([](auto p) { return channel<24>(p); });
        const auto drawn = hn::Gt(alpha, zero);
        const auto decoded = [&](auto shifted) {
            const auto colour = hn::IfThenElseZero(drawn, hn::Div(read(shifted), alpha));
            return hn::IfThenElseZero(drawn, hn::Mul(throughTable(df, curve, colour), alpha));
        };
        layOver(df, row + std::ptrdiff_t(done) * 4, decoded([](auto p) { return channel<16>(p); }),
                decoded([](auto p) { return channel<8>(p); }), decoded([](auto p) { return channel<0>(p); }), alpha);
    });
}

// Lays premultiplied texels read through the map over the row, as drawOpaqueBytes() does,
// bilinear in floats, each texel as ProcessorWarp::texel() reads it: four floats (wordsPerTexel
// 4), four half floats (2) or 8-bit levels (1, ARGB32_Premultiplied words), `rowWords` 4-byte
// words to a row, the colour through the curve's table before premultiplication where there is
// a curve. Given a silhouette colour (premultiplied RGBA), lays that colour as far as the
// picture's alpha covers instead.
int drawTexels(const std::int32_t *words, std::int32_t rowWords, int wordsPerTexel, int width, int height,
               const float *map, const float *curve, const float *silhouette, const float *quad, bool repeated, float *row,
               float firstX, float centreY, int count)
{
    using VF = hn::Vec<hn::ScalableTag<float>>;
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::Rebind<std::uint16_t, decltype(df)> d16;
    const hn::Rebind<hwy::float16_t, decltype(df)> dh;
    const PictureReads reads(df, map, width, height, quad, repeated, centreY);
    const auto lerp = [](auto from, auto to, auto weight) { return hn::MulAdd(hn::Sub(to, from), weight, from); };
    const auto zero = hn::Zero(df), levels = hn::Set(df, 255.0f);
    const auto step = hn::Set(di, 1), texelWords = hn::Set(di, wordsPerTexel), lineWords = hn::Set(di, rowWords);
    const auto *floats = reinterpret_cast<const float *>(words);
    // The channels of the texels whose first words lie at `at`.
    const auto texels = [&](auto at, VF(&c)[4]) {
        if (wordsPerTexel == 4) {
            for (int channel = 0; channel < 4; ++channel)
                c[channel] = hn::GatherIndex(df, floats + channel, at);
        } else if (wordsPerTexel == 2) {
            const auto half = [&](auto bits) { return hn::PromoteTo(df, hn::BitCast(dh, hn::DemoteTo(d16, bits))); };
            const auto low = [&](auto pair) { return half(hn::And(pair, hn::Set(di, 0xffff))); };
            const hn::RebindToUnsigned<decltype(di)> du;
            const auto high = [&](auto pair) {
                return half(hn::BitCast(di, hn::ShiftRight<16>(hn::BitCast(du, pair))));
            };
            const auto first = hn::GatherIndex(di, words, at), second = hn::GatherIndex(di, words + 1, at);
            c[0] = low(first);
            c[1] = high(first);
            c[2] = low(second);
            c[3] = high(second);
        } else {
            const auto pixels = hn::GatherIndex(di, words, at);
            const auto level = [&](auto shifted) { return hn::Div(hn::ConvertTo(df, shifted), levels); };
            c[0] = level(channel<16>(pixels));
            c[1] = level(channel<8>(pixels));
            c[2] = level(channel<0>(pixels));
            c[3] = level(channel<24>(pixels));
        }
        if (!curve)
            return;
        const auto drawn = hn::Gt(c[3], zero);
        for (int channel = 0; channel < 3; ++channel)
            c[channel] = hn::IfThenElseZero(drawn, hn::Mul(throughTable(df, curve, hn::Div(c[channel], c[3])), c[3]));
        c[3] = hn::IfThenElseZero(drawn, c[3]);
    };
    return eachRead(reads, firstX, count, [&](int done, auto s, auto t, auto coverage, auto inside) {
        const auto left = hn::ConvertTo(di, s), top = hn::ConvertTo(di, t);
        const auto across = hn::Sub(s, hn::ConvertTo(df, left)), down = hn::Sub(t, hn::ConvertTo(df, top));
        const auto first = hn::Mul(left, texelWords);
        const auto next = hn::Mul(hn::Min(hn::Add(left, step), reads.lastColumn), texelWords);
        const auto upper = hn::Mul(top, lineWords);
        const auto lower = hn::Mul(hn::Min(hn::Add(top, step), reads.lastRow), lineWords);
        VF a[4], b[4], c[4], d[4];
        texels(hn::Add(upper, first), a);
        texels(hn::Add(upper, next), b);
        texels(hn::Add(lower, first), c);
        texels(hn::Add(lower, next), d);
        const auto read = [&](int channel) {
            return lerp(lerp(a[channel], b[channel], across), lerp(c[channel], d[channel], across), down);
        };
        float *out = row + std::ptrdiff_t(done) * 4;
        if (silhouette) {
            const auto alpha = hn::IfThenElseZero(inside, hn::Mul(coverage, read(3)));
            const auto tinted = [&](int channel) { return hn::Mul(hn::Set(df, silhouette[channel]), alpha); };
            layOver(df, out, tinted(0), tinted(1), tinted(2), tinted(3));
            return;
        }
        const auto filtered = [&](int channel) { return hn::IfThenElseZero(inside, hn::Mul(read(channel), coverage)); };
        layOver(df, out, filtered(0), filtered(1), filtered(2), filtered(3));
    });
}

// The value of every premultiplied 8-bit channel level at every alpha level, the table's index
// alpha * 256 + level: the colour through the curve's table before premultiplication, worked
// out with the steps drawWholePixels() took for each pixel, so that a lookup gives the very
// value they gave. Clear levels are 0.
void premultipliedLevels(const float *curve, float *values)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int lanes = int(hn::Lanes(df));
    const auto zero = hn::Zero(df), levels = hn::Set(df, 255.0f);
    for (int index = 0; index < 256 * 256; index += lanes) {
        const auto at = hn::Iota(di, index);
        // Divided by 255 as texel() divides, so that the table reads the same entry.
        const auto alpha = hn::Div(hn::ConvertTo(df, hn::ShiftRight<8>(at)), levels);
        const auto drawn = hn::Gt(alpha, zero);
        const auto level = hn::ConvertTo(df, hn::And(at, hn::Set(di, 0xff)));
        const auto colour = hn::IfThenElseZero(drawn, hn::Div(hn::Div(level, levels), alpha));
        hn::StoreU(hn::IfThenElseZero(drawn, hn::Mul(throughTable(df, curve, colour), alpha)), df, values + index);
    }
}

// Lays a run of 8-bit words, one a pixel, over the row: opaque ones (RGB32) through the table of
// 256 values (or as level / 255 without one, as drawOpaqueBytes() reads them), premultiplied
// ones (ARGB32_Premultiplied) through the table premultipliedLevels() makes. For a picture
// moved by whole pixels, which reads every pixel as it is. Answers how many pixels it drew:
// whole vectors, the rest is left to the caller.
int drawWholePixels(const std::int32_t *words, const float *table, bool opaque, float *row, int count)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int lanes = int(hn::Lanes(df));
    const auto one = hn::Set(df, 1.0f), levels = hn::Set(df, 255.0f);
    int done = 0;
    for (; done + lanes <= count; done += lanes) {
        const auto pixels = hn::LoadU(di, words + done);
        float *out = row + std::ptrdiff_t(done) * 4;
        if (opaque) {
            const auto value = [&](auto shifted) {
                return table ? hn::GatherIndex(df, table, shifted) : hn::Div(hn::ConvertTo(df, shifted), levels);
            };
            layOver(df, out, value(channel<16>(pixels)), value(channel<8>(pixels)), value(channel<0>(pixels)), one);
            continue;
        }
        const auto alphaLevel = channel<24>(pixels);
        const auto alphaRow = hn::ShiftLeft<8>(alphaLevel);
        const auto decoded = [&](auto shifted) { return hn::GatherIndex(df, table, hn::Or(alphaRow, shifted)); };
        layOver(df, out, decoded(channel<16>(pixels)), decoded(channel<8>(pixels)), decoded(channel<0>(pixels)),
                hn::Div(hn::ConvertTo(df, alphaLevel), levels));
    }
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(drawOpaqueBytes);
HWY_EXPORT(drawPremultipliedBytes);
HWY_EXPORT(drawWholePixels);
HWY_EXPORT(premultipliedLevels);
HWY_EXPORT(drawTexels);

namespace {

// The values of premultiplied 8-bit levels through the curve (see premultipliedLevels()), made
// once for each curve and kept for the program's life: a quarter of a megabyte.
const float *premultipliedTable(const TransferCurve &curve)
{
    static std::mutex mutex;
    static std::map<const TransferCurve *, std::vector<float>> tables;
    const std::lock_guard lock(mutex);
    std::vector<float> &table = tables[&curve];
    if (table.empty()) {
        table.resize(256 * 256);
        HWY_DYNAMIC_DISPATCH(premultipliedLevels)(curve.table(), table.data());
    }
    return table.data();
}

// Premultiplied values with the curve applied to the colour before premultiplication.
std::array<float, 4> throughCurve(std::array<float, 4> c, const TransferCurve &curve)
{
    if (c[3] <= 0)
        return {0, 0, 0, 0};
    for (int channel = 0; channel < 3; ++channel)
        c[channel] = curve(c[channel] / c[3]) * c[3];
    return c;
}

}  // namespace

ProcessorWarp::ProcessorWarp(const ProcessorScene::Layer &layer, ProcessorScene::Blending blending)
    : m_layer(layer)
{
    const QTransform &map = layer.toPicture;
    m_map = {float(map.m11()), float(map.m12()), float(map.m13()), float(map.m21()), float(map.m22()),
             float(map.m23()), float(map.dx()),  float(map.dy()),  float(map.m33())};
    // Moved by whole pixels: every pixel's centre falls on a picture pixel's.
    if (map.type() <= QTransform::TxScale && map.m11() == 1 && map.m22() == -1 && map.dx() == std::round(map.dx())
        && map.dy() == std::round(map.dy()))
        m_wholePixels = QPoint(int(map.dx()), int(map.dy()));
    const bool encoded = blending == ProcessorScene::Blending::Encoded;
    m_colour = {layer.colour.x(), layer.colour.y(), layer.colour.z(), layer.colour.w()};
    if (encoded)
        m_colour = throughCurve(m_colour, TransferCurve::encode());
    if (layer.picture.isNull())
        return;
    m_pixels = layer.picture.constBits();
    m_bytesPerLine = layer.picture.bytesPerLine();
    m_width = layer.picture.width();
    m_height = layer.picture.height();
    const QRectF shown = layer.quadPart.value_or(QRectF(0, 0, m_width, m_height));
    const QVector3D side = layer.quadSide.value_or(QVector3D(0, 0, 1));
    m_shown = {float(shown.left()), float(shown.top()), float(shown.right()), float(shown.bottom()),
               side.x(), side.y(), side.z()};
    // A pixel's centre may fall on the picture but beyond the quad's part.
    if (layer.quadPart || layer.quadSide)
        m_wholePixels.reset();
    switch (layer.picture.format()) {
    case QImage::Format_RGB32:
        // The device decodes an opaque texture's texels before it filters them, as its texture
        // unit does; the export renderer's textures hold their encoded values.
        m_reading = Reading::Bytes;
        m_levelsAsValues = encoded;
        for (int value = 0; value < 256; ++value)
            m_byteValues[size_t(value)] = encoded ? float(value) / 255 : textureUnitDecoded(value);
        break;
    case QImage::Format_ARGB32_Premultiplied:
        // The engine filters premultiplied sRGB texels as stored and decodes what it read; the
        // export renderer's textures hold their encoded values texel by texel.
        m_reading = encoded ? Reading::BytesPerTexel : Reading::BytesFiltered;
        m_curve = encoded ? &TransferCurve::unchanged() : &TransferCurve::decode();
        if (m_wholePixels && !encoded)
            m_premultipliedLevels = premultipliedTable(*m_curve);
        break;
    default:
        m_reading = Reading::Floats;
        m_halves = layer.picture.format() == QImage::Format_RGBA16FPx4_Premultiplied;
        m_curve = encoded && !layer.inSceneValues ? &TransferCurve::encode() : nullptr;
        break;
    }
}

const float *ProcessorWarp::byteValues() const
{
    return m_levelsAsValues ? nullptr : m_byteValues.data();
}

std::array<float, 4> ProcessorWarp::texel(int column, int row) const
{
    const uchar *line = m_pixels + qsizetype(row) * m_bytesPerLine;
    if (m_reading == Reading::Floats) {
        const auto read = [&](const auto *p) { return std::array<float, 4>{float(p[0]), float(p[1]), float(p[2]), float(p[3])}; };
        const std::array<float, 4> c = m_halves ? read(reinterpret_cast<const qfloat16 *>(line) + column * 4)
                                                : read(reinterpret_cast<const float *>(line) + column * 4);
        return m_curve ? throughCurve(c, *m_curve) : c;
    }
    const QRgb p = reinterpret_cast<const QRgb *>(line)[column];
    if (m_reading == Reading::Bytes)
        return {m_byteValues[size_t(qRed(p))], m_byteValues[size_t(qGreen(p))], m_byteValues[size_t(qBlue(p))], 1};
    const std::array<float, 4> c{float(qRed(p)) / 255, float(qGreen(p)) / 255, float(qBlue(p)) / 255,
                                 float(qAlpha(p)) / 255};
    return m_reading == Reading::BytesPerTexel ? throughCurve(c, *m_curve) : c;
}

std::array<float, 4> ProcessorWarp::filteredBytes(float s, float t, float coverage) const
{
    std::array<float, 4> read = filteredEightBitTexels(m_pixels, m_bytesPerLine, m_width - 1, m_height - 1, s, t);
    for (float &channel : read)
        channel *= coverage;
    return read;
}

float ProcessorWarp::alphaAt(float s, float t) const
{
    // As each reading filters: opaque pictures cover wholly, 8-bit alpha in whole levels.
    if (m_reading == Reading::Bytes)
        return 1;
    if (m_reading != Reading::Floats)
        return filteredBytes(s, t, 1)[3];
    const int left = int(s), top = int(t);
    const float across = s - float(left), down = t - float(top);
    const int right = std::min(left + 1, m_width - 1), bottom = std::min(top + 1, m_height - 1);
    const auto alpha = [&](int column, int row) { return texel(column, row)[3]; };
    const float upper = alpha(left, top) + (alpha(right, top) - alpha(left, top)) * across;
    const float lower = alpha(left, bottom) + (alpha(right, bottom) - alpha(left, bottom)) * across;
    return upper + (lower - upper) * down;
}

std::pair<int, int> ProcessorWarp::span(int x, double centreY, int count) const
{
    QRectF area = m_layer.bounds;
    if (m_layer.crop)
        area = area.intersected(*m_layer.crop);
    if (!(centreY >= area.top() && centreY < area.bottom()))
        return {0, 0};
    // Pixels whose centres lie in the area.
    const double first = std::ceil(std::max(area.left() - x - 0.5, -1.0));
    const double end = std::ceil(std::min(area.right() - x - 0.5, double(count)));
    return {std::clamp(int(first), 0, count), std::clamp(int(end), 0, count)};
}

std::pair<int, int> ProcessorWarp::opaqueSpan(int x, int y, int count) const
{
    if (!m_wholePixels || m_reading != Reading::Bytes || m_layer.silhouette || m_layer.edgesRepeated)
        return {0, 0};
    const int pictureRow = m_wholePixels->y() - y - 1, shift = x + m_wholePixels->x();
    if (pictureRow < 0 || pictureRow >= m_height)
        return {0, 0};
    const auto [first, end] = span(x, float(y) + 0.5f, count);
    const int opaqueFirst = std::max(first, -shift), opaqueEnd = std::min(end, m_width - shift);
    return opaqueFirst < opaqueEnd ? std::pair(opaqueFirst, opaqueEnd) : std::pair(0, 0);
}

void ProcessorWarp::drawOver(float *row, int x, int y, int count) const
{
    const float centreY = float(y) + 0.5f;
    const auto [first, end] = span(x, centreY, count);
    const auto over = [](float *pixel, const std::array<float, 4> &c) {
        const float rest = 1 - c[3];
        for (int channel = 0; channel < 4; ++channel)
            pixel[channel] = c[channel] + pixel[channel] * rest;
    };
    if (m_reading == Reading::Colour) {
        for (int column = first; column < end; ++column)
            over(row + column * 4, m_colour);
        return;
    }
    int column = first;
    const bool silhouette = m_layer.silhouette, repeated = m_layer.edgesRepeated;
    const float *quad = m_layer.quad ? m_shown.data() : nullptr;
    if (m_wholePixels && !silhouette && !repeated && (m_reading == Reading::Bytes || m_reading == Reading::BytesFiltered)) {
        // Each pixel reads the picture's pixel under it, as it is: a run of one of its rows.
        const int pictureRow = m_wholePixels->y() - y - 1, shift = x + m_wholePixels->x();
        if (pictureRow < 0 || pictureRow >= m_height)
            return;
        column = std::clamp(-shift, first, end);
        const int last = std::clamp(m_width - shift, column, end);
        const auto *words = reinterpret_cast<const std::int32_t *>(m_pixels + qsizetype(pictureRow) * m_bytesPerLine);
        const bool opaque = m_reading == Reading::Bytes;
        column += HWY_DYNAMIC_DISPATCH(drawWholePixels)(words + column + shift,
                                                        opaque ? byteValues() : m_premultipliedLevels, opaque,
                                                        row + std::ptrdiff_t(column) * 4, last - column);
        for (; column < last; ++column)
            over(row + column * 4, m_reading == Reading::Bytes ? texel(column + shift, pictureRow)
                                                               : throughCurve(texel(column + shift, pictureRow), *m_curve));
        return;
    }
    if (m_reading == Reading::Bytes) {
        column += HWY_DYNAMIC_DISPATCH(drawOpaqueBytes)(
            reinterpret_cast<const std::int32_t *>(m_pixels), std::int32_t(m_bytesPerLine / 4), m_width, m_height,
            m_map.data(), byteValues(), silhouette ? m_colour.data() : nullptr, quad, repeated,
            row + std::ptrdiff_t(first) * 4, float(x + first) + 0.5f, centreY, end - first);
    } else if (m_reading == Reading::BytesFiltered && !silhouette) {
        column += HWY_DYNAMIC_DISPATCH(drawPremultipliedBytes)(
            reinterpret_cast<const std::int32_t *>(m_pixels), std::int32_t(m_bytesPerLine / 4), m_width, m_height,
            m_map.data(), m_curve->table(), quad, repeated, row + std::ptrdiff_t(first) * 4,
            float(x + first) + 0.5f, centreY, end - first);
    } else if (m_reading == Reading::Floats || (m_reading == Reading::BytesPerTexel && !silhouette)) {
        // A silhouette of 8-bit texels takes the filtering of 8-bit alpha, below.
        const int wordsPerTexel = m_reading == Reading::BytesPerTexel ? 1 : m_halves ? 2 : 4;
        column += HWY_DYNAMIC_DISPATCH(drawTexels)(
            reinterpret_cast<const std::int32_t *>(m_pixels), std::int32_t(m_bytesPerLine / 4), wordsPerTexel, m_width,
            m_height, m_map.data(), m_curve ? m_curve->table() : nullptr, silhouette ? m_colour.data() : nullptr,
            quad, repeated, row + std::ptrdiff_t(first) * 4, float(x + first) + 0.5f, centreY, end - first);
    }
    const float width = float(m_width), height = float(m_height);
    for (; column < end; ++column) {
        // In floats, as the device maps its points: far from the origin its rounding shows.
        const float centreX = float(x + column) + 0.5f;
        const float w = m_map[2] * centreX + m_map[5] * centreY + m_map[8];
        float s = (m_map[0] * centreX + m_map[3] * centreY + m_map[6]) / w;
        float t = (m_map[1] * centreX + m_map[4] * centreY + m_map[7]) / w;
        float coverage = 1;
        if (repeated) {
            if (std::isnan(s) || std::isnan(t))
                continue;
        } else if (quad) {
            if (!(s >= quad[0] && s < quad[2] && t >= quad[1] && t < quad[3] && quad[4] * s + quad[5] * t + quad[6] >= 0))
                continue;
        } else {
            coverage = std::clamp(std::min(s, width - s) + 0.5f, 0.0f, 1.0f)
                       * std::clamp(std::min(t, height - t) + 0.5f, 0.0f, 1.0f);
            if (!(coverage > 0))
                continue;
        }
        // Texel centres lie at halves; reads beyond the outermost centres take the edge's.
        s = std::clamp(s, 0.5f, width - 0.5f) - 0.5f;
        t = std::clamp(t, 0.5f, height - 0.5f) - 0.5f;
        if (silhouette) {
            const float alpha = coverage * alphaAt(s, t);
            over(row + column * 4, {m_colour[0] * alpha, m_colour[1] * alpha, m_colour[2] * alpha, m_colour[3] * alpha});
            continue;
        }
        if (m_reading == Reading::BytesFiltered) {
            over(row + column * 4, throughCurve(filteredBytes(s, t, coverage), *m_curve));
            continue;
        }
        const int left = int(s), top = int(t);
        const float across = s - float(left), down = t - float(top);
        const int right = std::min(left + 1, m_width - 1), bottom = std::min(top + 1, m_height - 1);
        const std::array<float, 4> a = texel(left, top), b = texel(right, top), c = texel(left, bottom),
                                   d = texel(right, bottom);
        std::array<float, 4> read;
        for (int channel = 0; channel < 4; ++channel) {
            const float upper = a[channel] + (b[channel] - a[channel]) * across;
            const float lower = c[channel] + (d[channel] - c[channel]) * across;
            read[channel] = (upper + (lower - upper) * down) * coverage;
        }
        over(row + column * 4, read);
    }
}

}  // namespace platform::imaging
#endif
