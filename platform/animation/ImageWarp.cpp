#include "platform/animation/ImageWarp.h"

#include "platform/foundation/WorkerThreads.h"

#include <QPolygonF>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Four pixels at a time where the processor has AVX2, chosen when the program runs.
#define WARP_FOUR_AT_A_TIME 1
#define WARP_AVX2 __attribute__((target("avx2")))
#endif

#include <algorithm>
#include <cmath>
#include <atomic>
#include <latch>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::animation::imageWarp {

namespace {

// x * a / 255 for each channel of a premultiplied pixel, a in 0...255.
inline quint32 byteMultiply(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// (x * a + y * b) / 256 for each channel, with a + b = 256.
inline quint32 mix256(quint32 x, quint32 a, quint32 y, quint32 b)
{
    quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t >>= 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    x &= 0xff00ff00;
    return x | t;
}

struct Job {
    const uchar *sourceBits;
    qsizetype sourceStride;
    QRect sourcePixels;       // the texels that may be read
    QTransform targetToSource;
    QPolygonF quad;           // the picture's outline on the target
    QPolygonF opaqueQuad;     // where every pixel comes out opaque; empty when nowhere
    QRect area;               // target pixels to visit
    quint32 opacity;          // 0...256
    // Drawn at scale 1 and a whole-pixel offset: each pixel is one texel, copied or blended.
    bool shiftedOnly = false;
    QPoint shift;
    // The source's points and texel offsets fit in 32 bits, and the processor reads four at a time.
    bool fourAtATime = false;
};

// A run of pixels [first, last] of one row.
struct Span {
    int first;
    int last;
};

// The mix of two texel pairs, top[0..1] over bottom[0..1], at fractions dx and dy (0...255).
inline quint32 bilinear(const quint32 *top, const quint32 *bottom, quint32 dx, quint32 dy)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(top)), zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(bottom)), zero);
    // Each channel times at most 256 stays within 16 bits.
    const __m128i vertical = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(short(256 - dy))), _mm_mullo_epi16(lower, _mm_set1_epi16(short(dy)))),
        8);
    const __m128i weights = _mm_set_epi16(short(dx), short(dx), short(dx), short(dx), short(256 - dx), short(256 - dx),
                                          short(256 - dx), short(256 - dx));
    const __m128i products = _mm_mullo_epi16(vertical, weights);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    const quint32 upper = mix256(top[0], 256 - dx, top[1], dx);
    const quint32 lower = mix256(bottom[0], 256 - dx, bottom[1], dx);
    return mix256(upper, 256 - dy, lower, dy);
#endif
}

quint32 texel(const Job &job, int x, int y)
{
    const QRect &pixels = job.sourcePixels;
    if (x < pixels.left() || x > pixels.right() || y < pixels.top() || y > pixels.bottom())
        return 0;
    return reinterpret_cast<const quint32 *>(job.sourceBits + y * job.sourceStride)[x];
}

// Whether the four texels from (x0, y0) to (x0 + 1, y0 + 1) all lie inside the source.
inline bool fourTexelsInside(const QRect &pixels, int x0, int y0)
{
    return x0 >= pixels.left() && x0 < pixels.right() && y0 >= pixels.top() && y0 < pixels.bottom();
}

// The bilinear mix of the four texels around (x0 + dx/256, y0 + dy/256); texels outside the
// source count as transparent, which also softens the picture's edges.
inline quint32 sample(const Job &job, int x0, int y0, quint32 dx, quint32 dy)
{
    quint32 topLeft, topRight, bottomLeft, bottomRight;
    if (fourTexelsInside(job.sourcePixels, x0, y0)) {
        const auto *top = reinterpret_cast<const quint32 *>(job.sourceBits + y0 * job.sourceStride) + x0;
        const auto *bottom = reinterpret_cast<const quint32 *>(job.sourceBits + (y0 + 1) * job.sourceStride) + x0;
        topLeft = top[0];
        topRight = top[1];
        bottomLeft = bottom[0];
        bottomRight = bottom[1];
    } else {
        topLeft = texel(job, x0, y0);
        topRight = texel(job, x0 + 1, y0);
        bottomLeft = texel(job, x0, y0 + 1);
        bottomRight = texel(job, x0 + 1, y0 + 1);
    }
    const quint32 top[2] = {topLeft, topRight};
    const quint32 bottom[2] = {bottomLeft, bottomRight};
    return bilinear(top, bottom, dx, dy);
}

// The columns of a row that the picture's outline crosses, a pixel wider on each side.
bool rowSpan(const QPolygonF &quad, double y, int &first, int &last)
{
    double low = 1e300, high = -1e300;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = quad[i], b = quad[(i + 1) % 4];
        if ((a.y() <= y && b.y() >= y) || (b.y() <= y && a.y() >= y)) {
            const double x = a.y() == b.y() ? std::min(a.x(), b.x()) : a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            const double xEnd = a.y() == b.y() ? std::max(a.x(), b.x()) : x;
            low = std::min(low, x);
            high = std::max(high, xEnd);
        }
    }
    if (low > high)
        return false;
    first = int(std::floor(low)) - 2;
    last = int(std::ceil(high)) + 1;
    return true;
}

// The columns of row y that the picture may touch, clipped to its area.
bool rowExtent(const Job &job, int y, int &spanFirst, int &spanLast)
{
    int first, last;
    // Rows near the outline's corners are tested a pixel above and below as well.
    spanFirst = job.area.right() + 1;
    spanLast = job.area.left() - 1;
    for (double probe : {y - 0.5, y + 0.5, y + 1.5}) {
        if (rowSpan(job.quad, probe, first, last)) {
            spanFirst = std::min(spanFirst, first);
            spanLast = std::max(spanLast, last);
        }
    }
    spanFirst = std::max(spanFirst, job.area.left());
    spanLast = std::min(spanLast, job.area.right());
    return spanFirst <= spanLast;
}

// The columns of row y whose pixel centres lie inside the opaque outline.
bool opaqueExtent(const Job &job, int y, int &first, int &last)
{
    if (job.opaqueQuad.isEmpty())
        return false;
    double low = 1e300, high = -1e300;
    const double cy = y + 0.5;
    const QPolygonF &quad = job.opaqueQuad;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = quad[i], b = quad[(i + 1) % 4];
        if (a.y() == b.y() || !((a.y() <= cy && b.y() >= cy) || (b.y() <= cy && a.y() >= cy)))
            continue;
        const double x = a.x() + (cy - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        low = std::min(low, x);
        high = std::max(high, x);
    }
    if (low > high)
        return false;
    first = std::max(int(std::ceil(low - 0.5)), job.area.left());
    last = std::min(int(std::floor(high - 0.5)), job.area.right());
    return first <= last;
}

#ifdef __SSE2__
// Two bilinear samples, A at (u, v) and B at (u1, v1) in the shifted fixed point of drawSpan(),
// with the arithmetic of bilinear() on lanes twice as wide: the left texels of both in one
// register, the right ones in another. The channels come out in 16-bit lanes, A's first.
inline __m128i bilinearPair(const uchar *bits, qsizetype stride, qint64 u, qint64 v, qint64 u1, qint64 v1)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    const uchar *topA = bits + (int(v >> 16) - 2) * stride + (int(u >> 16) - 2) * 4;
    const uchar *topB = bits + (int(v1 >> 16) - 2) * stride + (int(u1 >> 16) - 2) * 4;
    // Texel pairs interleaved as [A left, B left, A right, B right].
    const __m128i upper = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(topA)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i *>(topB)));
    const __m128i lower = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(topA + stride)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i *>(topB + stride)));
    const __m128i dy = _mm_unpacklo_epi64(_mm_set1_epi16(short((v >> 8) & 0xff)), _mm_set1_epi16(short((v1 >> 8) & 0xff)));
    const __m128i dx = _mm_unpacklo_epi64(_mm_set1_epi16(short((u >> 8) & 0xff)), _mm_set1_epi16(short((u1 >> 8) & 0xff)));
    const __m128i keepY = _mm_sub_epi16(full, dy);
    const __m128i left = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), keepY),
                                                      _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), dy)), 8);
    const __m128i right = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(upper, zero), keepY),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(lower, zero), dy)), 8);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, dx)), _mm_mullo_epi16(right, dx)), 8);
}

// x * a / 255 rounded as byteMultiply() rounds it, for each 16-bit lane.
inline __m128i laneMultiply(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Two pixels in 16-bit lanes over two target pixels as blendPixel() draws each: with alpha 0
// and 255 the general formula gives the same pixels as its shortcuts.
inline void blendPair(quint32 *destination, __m128i pixels, quint32 opacity)
{
    if (opacity < 255)
        pixels = laneMultiply(pixels, _mm_set1_epi16(short(opacity)));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff);
    const __m128i below = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(destination)),
                                            _mm_setzero_si128());
    const __m128i result = _mm_add_epi16(pixels, laneMultiply(below, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(destination), _mm_packus_epi16(result, result));
}
#endif

#ifdef WARP_FOUR_AT_A_TIME
const bool processorHasAvx2 = __builtin_cpu_supports("avx2");

// The texel pairs from a, b, c and d interleaved as [a left, b left, a right, b right | c left,
// d left, c right, d right].
WARP_AVX2 inline __m256i texelPairs(const uchar *a, const uchar *b, const uchar *c, const uchar *d)
{
    const __m128i low = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(a)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b)));
    const __m128i high = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(c)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(d)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Four bilinear samples at the points u + i * stepU, v + i * stepV (i = 0...3) in the shifted
// fixed point of drawSpan(), each texel pair read as bilinearPair() reads it, with its arithmetic:
// the first two samples' channels in the low half's 16-bit lanes, the others in the high half's.
WARP_AVX2 inline __m256i bilinearFour(const uchar *bits, qsizetype stride, __m128i u, __m128i v)
{
    const __m128i two = _mm_set1_epi32(2);
    const __m128i offsets = _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(_mm_srai_epi32(v, 16), two), _mm_set1_epi32(int(stride))),
                                          _mm_slli_epi32(_mm_sub_epi32(_mm_srai_epi32(u, 16), two), 2));
    const uchar *a = bits + _mm_cvtsi128_si32(offsets), *b = bits + _mm_extract_epi32(offsets, 1);
    const uchar *c = bits + _mm_extract_epi32(offsets, 2), *d = bits + _mm_extract_epi32(offsets, 3);
    const __m256i upper = texelPairs(a, b, c, d), lower = texelPairs(a + stride, b + stride, c + stride, d + stride);
    // Each sample's fraction is the second byte of its point, spread over the lanes of its channels.
    const __m256i spread = _mm256_setr_epi8(1, -1, 1, -1, 1, -1, 1, -1, 5, -1, 5, -1, 5, -1, 5, -1,
                                            9, -1, 9, -1, 9, -1, 9, -1, 13, -1, 13, -1, 13, -1, 13, -1);
    const __m256i dx = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(u), spread);
    const __m256i dy = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(v), spread);
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256), keepY = _mm256_sub_epi16(full, dy);
    const __m256i left = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(upper, zero), keepY),
                                                            _mm256_mullo_epi16(_mm256_unpacklo_epi8(lower, zero), dy)), 8);
    const __m256i right = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(upper, zero), keepY),
                                                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(lower, zero), dy)), 8);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(full, dx)), _mm256_mullo_epi16(right, dx)), 8);
}

// Four pixels in 16-bit lanes, as bilinearFour() gives them, packed into bytes in their order.
WARP_AVX2 inline __m128i packFour(__m256i pixels)
{
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(pixels, pixels), 0x08));
}

// laneMultiply() on lanes twice as many.
WARP_AVX2 inline __m256i laneMultiplyFour(__m256i x, __m256i a)
{
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Four pixels as bilinearFour() gives them over four target pixels, as blendPair() draws two.
WARP_AVX2 inline void blendFour(quint32 *destination, __m256i pixels, quint32 opacity)
{
    if (opacity < 255)
        pixels = laneMultiplyFour(pixels, _mm256_set1_epi16(short(opacity)));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xff), 0xff);
    const __m256i below = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(destination)));
    const __m256i result = _mm256_add_epi16(pixels, laneMultiplyFour(below, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(destination), packFour(result));
}

// The points of four pixels from (u, v) on, a step apart, in 32-bit lanes.
WARP_AVX2 inline void fourPoints(qint64 u, qint64 v, qint64 stepU, qint64 stepV, __m128i &us, __m128i &vs)
{
    us = _mm_add_epi32(_mm_set1_epi32(int(u)), _mm_mullo_epi32(_mm_set1_epi32(int(stepU)), _mm_setr_epi32(0, 1, 2, 3)));
    vs = _mm_add_epi32(_mm_set1_epi32(int(v)), _mm_mullo_epi32(_mm_set1_epi32(int(stepV)), _mm_setr_epi32(0, 1, 2, 3)));
}

// The opaque run of drawOpaqueRun() four pixels at a time; answers the first pixel it left.
WARP_AVX2 int drawOpaqueFours(quint32 *row, int first, int last, qint64 u, qint64 v, qint64 stepU, qint64 stepV,
                              const uchar *bits, qsizetype stride)
{
    __m128i us, vs;
    fourPoints(u, v, stepU, stepV, us, vs);
    const __m128i stepsU = _mm_set1_epi32(int(4 * stepU)), stepsV = _mm_set1_epi32(int(4 * stepV));
    for (; first + 3 <= last; first += 4, us = _mm_add_epi32(us, stepsU), vs = _mm_add_epi32(vs, stepsV))
        _mm_storeu_si128(reinterpret_cast<__m128i *>(row + first), packFour(bilinearFour(bits, stride, us, vs)));
    return first;
}
#endif

#ifdef WARP_FOUR_AT_A_TIME
// Four pixels from (u, v) on, a step apart, sampled and blended over the target.
WARP_AVX2 void blendFourSamples(const Job &job, quint32 *destination, qint64 u, qint64 v, qint64 stepU, qint64 stepV,
                                quint32 opacity)
{
    __m128i us, vs;
    fourPoints(u, v, stepU, stepV, us, vs);
    blendFour(destination, bilinearFour(job.sourceBits, job.sourceStride, us, vs), opacity);
}
#endif

// Pixels of a straight stretch inside a picture's opaque outline: every sample is opaque and its
// texels lie within the source, so they are written without a test. Kept to local values, which
// lets the compiler hold everything in registers.
void drawOpaqueRun(quint32 *row, int first, int last, qint64 u, qint64 v, qint64 stepU, qint64 stepV,
                   const uchar *bits, qsizetype stride, bool fourAtATime)
{
#ifdef WARP_FOUR_AT_A_TIME
    if (fourAtATime && last - first >= 3) {
        const int done = drawOpaqueFours(row, first, last, u, v, stepU, stepV, bits, stride) - first;
        first += done;
        u += done * stepU;
        v += done * stepV;
    }
#else
    Q_UNUSED(fourAtATime);
#endif
#ifdef __SSE2__
    for (; first < last; first += 2, u += 2 * stepU, v += 2 * stepV) {
        const __m128i pair = bilinearPair(bits, stride, u, v, u + stepU, v + stepV);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(row + first), _mm_packus_epi16(pair, pair));
    }
#endif
    for (int x = first; x <= last; ++x, u += stepU, v += stepV) {
        const uchar *top = bits + (int(v >> 16) - 2) * stride + (int(u >> 16) - 2) * 4;
        row[x] = bilinear(reinterpret_cast<const quint32 *>(top), reinterpret_cast<const quint32 *>(top + stride),
                          quint32(u >> 8) & 0xff, quint32(v >> 8) & 0xff);
    }
}

// Source-over of one pixel as the bilinear path blends it: opacity (0...255) first, then the
// pixel over what is there.
inline void blendPixel(quint32 &destination, quint32 pixel, quint32 opacity)
{
    if (opacity < 255)
        pixel = byteMultiply(pixel, opacity);
    const quint32 alpha = pixel >> 24;
    if (alpha != 0)
        destination = alpha == 255 ? pixel : pixel + byteMultiply(destination, 255 - alpha);
}

// The job's opacity as blendPixel takes it.
inline quint32 blendOpacity(const Job &job)
{
    return job.opacity < 256 ? job.opacity * 255 / 256 : 255;
}

// A span of a picture moved by whole pixels: the samples fall on texel centres, where the
// bilinear mix is the texel itself, so copying or blending the texels gives the same pixels.
void drawShiftedSpan(const Job &job, quint32 *row, int y, int spanFirst, int spanLast, bool insideOpaque)
{
    const int sourceY = y - job.shift.y();
    if (sourceY < job.sourcePixels.top() || sourceY > job.sourcePixels.bottom())
        return;
    const int first = std::max(spanFirst, job.sourcePixels.left() + job.shift.x());
    const int last = std::min(spanLast, job.sourcePixels.right() + job.shift.x());
    if (first > last)
        return;
    const auto *source = reinterpret_cast<const quint32 *>(job.sourceBits + sourceY * job.sourceStride) - job.shift.x();
    if (insideOpaque) {
        std::copy(source + first, source + last + 1, row + first);
        return;
    }
    const quint32 opacity = blendOpacity(job);
    for (int x = first; x <= last; ++x)
        blendPixel(row[x], source[x], opacity);
}

// Draws pixels [spanFirst, spanLast] of row y, all inside the picture's opaque outline or not.
void drawSpan(const Job &job, quint32 *row, int y, int spanFirst, int spanLast, bool insideOpaque)
{
    if (job.shiftedOnly) {
        drawShiftedSpan(job, row, y, spanFirst, spanLast, insideOpaque);
        return;
    }
    const QTransform &m = job.targetToSource;
    // Sample points whose four texels all lie outside the source, in the shifted fixed point below.
    const qint64 minU = qint64(job.sourcePixels.left() + 1) << 16, maxU = qint64(job.sourcePixels.right() + 3) << 16;
    const qint64 minV = qint64(job.sourcePixels.top() + 1) << 16, maxV = qint64(job.sourcePixels.bottom() + 3) << 16;
    const quint32 opacity = blendOpacity(job);
    const auto drawPixel = [&](int x, qint64 u, qint64 v) {
        if (insideOpaque) {
            drawOpaqueRun(row, x, x, u, v, 0, 0, job.sourceBits, job.sourceStride, false);
            return;
        }
        if (u <= minU || u >= maxU || v <= minV || v >= maxV)
            return;
        const int x0 = int(u >> 16) - 2, y0 = int(v >> 16) - 2;
        blendPixel(row[x], sample(job, x0, y0, quint32(u >> 8) & 0xff, quint32(v >> 8) & 0xff), opacity);
    };
    // The source point of the pixel centre x + 0.5, in 16.16 fixed point shifted by two texels
    // so that every point of interest is positive; false behind the eye. Far outside only needs
    // to stay far outside and finite.
    const double cy = y + 0.5;
    const double rowU = m.m21() * cy + m.m31(), rowV = m.m22() * cy + m.m32(), rowW = m.m23() * cy + m.m33();
    const auto sourceAt = [&](double x, qint64 &u, qint64 &v) {
        const double denominator = m.m13() * x + rowW;
        if (!(denominator > 0))
            return false;
        // Single precision is plenty for the reciprocal (a ten-thousandth of a texel) and much
        // quicker than a double division.
        const double w = 1.0f / float(denominator);
        u = qint64(std::clamp((m.m11() * x + rowU) * w - 0.5 + 2, -1e9, 1e9) * 65536);
        v = qint64(std::clamp((m.m12() * x + rowV) * w - 0.5 + 2, -1e9, 1e9) * 65536);
        return true;
    };
    // Stretches of sixteen pixels on a fixed grid (so that a pixel comes out the same whichever
    // span it is drawn in): where the exact points at the ends and the middle agree with a
    // straight line to within 1/64 texel, the pixels in between step along that line.
    constexpr int stretch = 16;
    constexpr qint64 tolerance = 65536 / 64;
    // Each stretch's end point is the next one's start.
    qint64 u1 = 0, v1 = 0;
    bool endKnown = false, endInFront = false;
    for (int start = spanFirst - (((spanFirst % stretch) + stretch) % stretch); start <= spanLast; start += stretch) {
        const int first = std::max(start, spanFirst), last = std::min(start + stretch - 1, spanLast);
        qint64 u0 = u1, v0 = v1, um, vm;
        const bool startInFront = endKnown ? endInFront : sourceAt(start + 0.5, u0, v0);
        endInFront = sourceAt(start + stretch + 0.5, u1, v1);
        endKnown = true;
        const bool straight = startInFront && endInFront && sourceAt(start + stretch / 2 + 0.5, um, vm)
                              && std::abs((u0 + u1) / 2 - um) < tolerance && std::abs((v0 + v1) / 2 - vm) < tolerance;
        if (straight) {
            const qint64 stepU = (u1 - u0) / stretch, stepV = (v1 - v0) / stretch;
            qint64 u = u0 + (first - start) * stepU, v = v0 + (first - start) * stepV;
            if (insideOpaque) {
                drawOpaqueRun(row, first, last, u, v, stepU, stepV, job.sourceBits, job.sourceStride, job.fourAtATime);
                continue;
            }
            int x = first;
#ifdef __SSE2__
            // Two at a time where both samples have all four texels inside the source.
            const QRect &pixels = job.sourcePixels;
            const auto inside = [&pixels](qint64 u, qint64 v) {
                return fourTexelsInside(pixels, int(u >> 16) - 2, int(v >> 16) - 2);
            };
#ifdef WARP_FOUR_AT_A_TIME
            // Four at a time where the first and last of them lie inside, and so all between.
            for (; job.fourAtATime && x + 3 <= last && inside(u, v) && inside(u + 3 * stepU, v + 3 * stepV);
                 x += 4, u += 4 * stepU, v += 4 * stepV)
                blendFourSamples(job, row + x, u, v, stepU, stepV, opacity);
#endif
            for (; x < last; x += 2, u += 2 * stepU, v += 2 * stepV) {
                if (inside(u, v) && inside(u + stepU, v + stepV)) {
                    blendPair(row + x, bilinearPair(job.sourceBits, job.sourceStride, u, v, u + stepU, v + stepV), opacity);
                } else {
                    drawPixel(x, u, v);
                    drawPixel(x + 1, u + stepU, v + stepV);
                }
            }
#endif
            for (; x <= last; ++x, u += stepU, v += stepV)
                drawPixel(x, u, v);
        } else {
            for (int x = first; x <= last; ++x) {
                qint64 u, v;
                if (sourceAt(x + 0.5, u, v))
                    drawPixel(x, u, v);
            }
        }
    }
}

// Removes [first, last] from the sorted, disjoint spans it is cut out of.
void subtract(std::vector<Span> &pieces, const Span &cut)
{
    std::vector<Span> kept;
    for (const Span &piece : pieces) {
        if (cut.last < piece.first || cut.first > piece.last) {
            kept.push_back(piece);
            continue;
        }
        if (piece.first < cut.first)
            kept.push_back({piece.first, cut.first - 1});
        if (piece.last > cut.last)
            kept.push_back({cut.last + 1, piece.last});
    }
    pieces = std::move(kept);
}

// Draws the pictures' rows, the first picture at the back. Pixels under an opaque part of a
// later picture are left out, since that picture covers them whatever was there.
void drawRows(uchar *targetBits, qsizetype targetStride, const std::vector<Job> &jobs, int firstRow, int endRow)
{
    std::vector<std::vector<Span>> visible(jobs.size());
    std::vector<std::optional<Span>> ownOpaque(jobs.size());
    std::vector<Span> opaqueInFront;
    for (int y = firstRow; y < endRow; ++y) {
        opaqueInFront.clear();
        for (std::size_t i = jobs.size(); i-- > 0;) {
            visible[i].clear();
            ownOpaque[i].reset();
            const Job &job = jobs[i];
            int first, last;
            if (y < job.area.top() || y > job.area.bottom() || !rowExtent(job, y, first, last))
                continue;
            visible[i].push_back({first, last});
            for (const Span &cover : opaqueInFront) {
                subtract(visible[i], cover);
                if (visible[i].empty())
                    break;
            }
            if (opaqueExtent(job, y, first, last)) {
                opaqueInFront.push_back({first, last});
                ownOpaque[i] = Span{first, last};
            }
        }
        quint32 *row = reinterpret_cast<quint32 *>(targetBits + y * targetStride);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            for (const Span &span : visible[i]) {
                if (!ownOpaque[i]) {
                    drawSpan(jobs[i], row, y, span.first, span.last, false);
                    continue;
                }
                // The part inside the picture's own opaque outline, and the edges around it.
                const Span inside{std::max(span.first, ownOpaque[i]->first), std::min(span.last, ownOpaque[i]->last)};
                if (inside.first > inside.last) {
                    drawSpan(jobs[i], row, y, span.first, span.last, false);
                    continue;
                }
                if (span.first < inside.first)
                    drawSpan(jobs[i], row, y, span.first, inside.first - 1, false);
                drawSpan(jobs[i], row, y, inside.first, inside.last, true);
                if (inside.last < span.last)
                    drawSpan(jobs[i], row, y, inside.last + 1, span.last, false);
            }
        }
    }
}

// The largest rectangle of fully opaque pixels found by growing out from the image's centre:
// exact for a photo framed by a soft shadow, smaller (never wrong) for other shapes. Cached by
// the image's key, since contents stay the same from frame to frame.
QRect opaqueRect(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.rect();
    static std::mutex mutex;
    static std::unordered_map<qint64, QRect> cache;
    {
        std::lock_guard lock(mutex);
        if (const auto found = cache.find(image.cacheKey()); found != cache.end())
            return found->second;
    }
    const int width = image.width(), height = image.height();
    const int cx = width / 2, cy = height / 2;
    const uchar *bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    const auto opaque = [bits, stride](int x, int y) {
        return (reinterpret_cast<const quint32 *>(bits + y * stride)[x] >> 24) == 255;
    };
    QRect rect;
    if (width > 0 && height > 0 && opaque(cx, cy)) {
        int top = cy, bottom = cy;
        while (top > 0 && opaque(cx, top - 1))
            --top;
        while (bottom < height - 1 && opaque(cx, bottom + 1))
            ++bottom;
        int left = 0, right = width - 1;
        for (int y = top; y <= bottom; ++y) {
            int l = cx, r = cx;
            while (l > left && opaque(l - 1, y))
                --l;
            while (r < right && opaque(r + 1, y))
                ++r;
            left = l;
            right = r;
        }
        rect = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    std::lock_guard lock(mutex);
    if (cache.size() > 512)
        cache.clear();
    cache.emplace(image.cacheKey(), rect);
    return rect;
}

// The job for one picture; none when the picture cannot be drawn here.
std::optional<Job> prepare(const Picture &picture, const QRect &clip, const QRect &targetRect)
{
    const QImage &source = *picture.source;
    if (source.format() != QImage::Format_ARGB32_Premultiplied && source.format() != QImage::Format_RGB32)
        return std::nullopt;
    const QRectF &sourceRect = picture.sourceRect;
    const QTransform &sourceToTarget = picture.sourceToTarget;
    QPolygonF quad;
    for (const QPointF corner : {sourceRect.topLeft(), sourceRect.topRight(), sourceRect.bottomRight(), sourceRect.bottomLeft()}) {
        const double w = sourceToTarget.m13() * corner.x() + sourceToTarget.m23() * corner.y() + sourceToTarget.m33();
        if (w <= 1e-6)
            return std::nullopt;
        quad << sourceToTarget.map(corner);
    }
    Job job{};
    bool invertible = false;
    job.targetToSource = sourceToTarget.inverted(&invertible);
    if (!invertible)
        return job;  // a picture seen edge-on covers nothing: its area stays empty
    job.sourceBits = source.constBits();
    job.sourceStride = source.bytesPerLine();
    job.sourcePixels = sourceRect.toAlignedRect() & source.rect();
    job.quad = quad;
    job.area = quad.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & clip & targetRect;
    job.opacity = quint32(std::lround(std::clamp(picture.opacity, 0.0, 1.0) * 256));
    // Exact comparisons: a translation off by a rounding error samples between texels.
    const double shiftX = sourceToTarget.dx(), shiftY = sourceToTarget.dy();
    job.shiftedOnly = sourceToTarget.m11() == 1 && sourceToTarget.m22() == 1 && sourceToTarget.m12() == 0
                      && sourceToTarget.m21() == 0 && sourceToTarget.m13() == 0 && sourceToTarget.m23() == 0
                      && sourceToTarget.m33() == 1 && shiftX == std::floor(shiftX) && shiftY == std::floor(shiftY)
                      && std::abs(shiftX) < 1e6 && std::abs(shiftY) < 1e6;
    if (job.shiftedOnly)
        job.shift = QPoint(int(shiftX), int(shiftY));
#ifdef WARP_FOUR_AT_A_TIME
    // Points are 16.16 fixed point two texels off; offsets reach a row below the last.
    constexpr qint64 thirtyTwoBits = qint64(1) << 31;
    job.fourAtATime = processorHasAvx2 && (qint64(source.width()) + 4) << 16 < thirtyTwoBits
                      && (qint64(source.height()) + 4) << 16 < thirtyTwoBits
                      && (qint64(source.height()) + 2) * job.sourceStride < thirtyTwoBits;
#endif
    if (job.area.isEmpty() || job.sourcePixels.isEmpty() || job.opacity == 0) {
        job.area = QRect();
        return job;
    }
    if (job.opacity == 256) {
        // A texel and a half inside the opaque texels, every bilinear sample is opaque.
        const QRectF opaque = QRectF(opaqueRect(source) & job.sourcePixels).adjusted(1.5, 1.5, -1.5, -1.5);
        if (opaque.isValid() && !opaque.isEmpty())
            job.opaqueQuad = sourceToTarget.map(QPolygonF(opaque).mid(0, 4));
    }
    return job;
}

}  // namespace

bool drawImages(QImage &target, const std::vector<Picture> &pictures, const QRect &clip)
{
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    std::vector<Job> jobs;
    QRect area;
    for (const Picture &picture : pictures) {
        std::optional<Job> job = prepare(picture, clip, target.rect());
        if (!job)
            return false;
        if (job->area.isEmpty())
            continue;
        area |= job->area;
        jobs.push_back(std::move(*job));
    }
    if (jobs.empty())
        return true;
    // Taken once here: scanLine() on the worker threads would touch the image's shared state.
    uchar *targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();

    // Bands of rows taken in turn by the threads of the pool; small areas are not worth the
    // hand-over.
    qint64 pixels = 0;
    for (const Job &job : jobs)
        pixels += qint64(job.area.width()) * job.area.height();
    const int rows = area.height();
    const int threads = std::clamp(platform::foundation::WorkerThreads::count(), 1, 16);
    constexpr int bandHeight = 8;
    const int bands = (rows + bandHeight - 1) / bandHeight;
    if (pixels < 65536 || threads == 1 || bands < 2) {
        drawRows(targetBits, targetStride, jobs, area.top(), area.bottom() + 1);
        return true;
    }
    std::atomic<int> nextBand{0};
    const auto work = [&] {
        for (int band = nextBand++; band < bands; band = nextBand++) {
            const int first = area.top() + band * bandHeight;
            drawRows(targetBits, targetStride, jobs, first, std::min(first + bandHeight, area.bottom() + 1));
        }
    };
    const int helpers = std::min(threads, bands) - 1;
    std::latch done(helpers);
    for (int helper = 0; helper < helpers; ++helper) {
        platform::foundation::WorkerThreads::start([&work, &done] {
            work();
            done.count_down();
        });
    }
    work();
    done.wait();
    return true;
}

bool drawImage(QImage &target, const QImage &source, const QRectF &sourceRect,
               const QTransform &sourceToTarget, double opacity, const QRect &clip)
{
    return drawImages(target, {Picture{&source, sourceRect, sourceToTarget, opacity}}, clip);
}

}  // namespace platform::animation::imageWarp
