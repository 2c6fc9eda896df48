/*
 * Reads images at arbitrary points for kernel routines run on the processor, and keeps the table
 * in which those routines are found by name. A point passes the crop, then the map with its edge
 * rule, then gets a coverage from its distance to the valid edges, and is last held to the texel
 * centres and read. sample() spells this out for one point; the run and point-list readers do the
 * same in stretches, with a shortcut for plain rows of float pixels. The map and crop are state of
 * the sampler, so they are set before any read that should obey them.
 */
#include "platform/imaging/ProcessorKernel.h"

#include "platform/imaging/EightBitTexels.h"
#include "platform/imaging/ProcessorShading.h"
#include "platform/imaging/SampledRuns.h"
#include "platform/imaging/TransferCurve.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::imaging {

// The float pixels are not copied, so they have to outlive the sampler. Cutting the valid part to
// the rectangle keeps later reads, which are bounded by the valid part alone, inside the buffer.
ProcessorSampler::ProcessorSampler(const float *pixels, const QRect &rect, const QRect &valid, const QRectF &extent,
                                   bool nearest)
    : m_pixels(pixels), m_rect(rect), m_valid(valid.intersected(rect)),
      m_extent(float(extent.x()), float(extent.y()), float(extent.width()), float(extent.height())), m_nearest(nearest)
{
    // QRect's right() and bottom() name the last pixel itself, hence the added one: valid columns
    // 0 to 9 give edges 0 and 10, with texel centres from 0.5 to 9.5.
    m_low = {float(m_valid.left()), float(m_valid.top())};
    m_high = {float(m_valid.right() + 1), float(m_valid.bottom() + 1)};
    m_rowFloats = qsizetype(m_rect.width()) * 4;
}

namespace {

// Four floats worked on at once, one SIMD register: a pixel's RGBA.
using RgbaVector = float __attribute__((vector_size(16)));

// std::floor for values within an int's range, without a call into the maths library.
int floorOf(float value)
{
    // The conversion cuts towards zero, which is one too high for negative fractions: -1.25
    // becomes -1, found greater than the value, so -2 is answered.
    const int whole = int(value);
    return float(whole) > value ? whole - 1 : whole;
}

}  // namespace

ProcessorSampler::ProcessorSampler(const QImage &picture, const QRect &valid, const QRectF &extent, bool nearest)
    : ProcessorSampler(nullptr, picture.rect(), valid, extent, nearest)
{
    // The QImage shares its pixel data and keeps it alive, unlike the float pixels. A null picture
    // leaves the valid part empty, so the null float pointer is never read.
    m_picture = picture;
    m_readsPicture = !picture.isNull();
}

void ProcessorSampler::readThrough(const QTransform &toPixels, Edges edges, const QRectF &within)
{
    m_map = {float(toPixels.m11()), float(toPixels.m12()), float(toPixels.m21()),
             float(toPixels.m22()), float(toPixels.dx()),  float(toPixels.dy())};
    m_edges = edges;
    // Cut to the valid pixels, so that a clamped or repeated point is not moved onto pixels that
    // hold no image.
    const QRectF kept = within.intersected(QRectF(m_valid));
    m_withinLow = {float(kept.left()), float(kept.top())};
    m_withinHigh = {float(kept.right()), float(kept.bottom())};
}

namespace {

// The float at or above the value: a float is below the value exactly where it is below this.
float roundedUp(double value)
{
    // For example 0.7 becomes the float 0.69999999, which lies below it, so the next one up, about
    // 0.70000005, is taken. The point 0.69999999 then still counts as before the edge.
    const float near = float(value);
    return double(near) < value ? std::nextafter(near, std::numeric_limits<float>::infinity()) : near;
}

}  // namespace

void ProcessorSampler::cropTo(const QRectF &rect)
{
    m_cropped = true;
    m_cropLow = {roundedUp(rect.left()), roundedUp(rect.top())};
    m_cropHigh = {roundedUp(rect.right()), roundedUp(rect.bottom())};
}

QVector4D ProcessorSampler::texel(int column, int row) const
{
    // Rows of a picture are counted from its first scan line, because its rectangle starts at the
    // origin; float pixels are offset by their own rectangle.
    if (m_readsPicture) {
        const QRgb p = reinterpret_cast<const QRgb *>(m_picture.constScanLine(row))[column];
        return QVector4D(float(qRed(p)), float(qGreen(p)), float(qBlue(p)), float(qAlpha(p))) / 255;
    }
    const float *p = m_pixels + (qsizetype(row - m_rect.top()) * m_rect.width() + (column - m_rect.left())) * 4;
    return QVector4D(p[0], p[1], p[2], p[3]);
}

namespace {

// Premultiplied sRGB-encoded values decoded, as the device's sample() decodes an 8-bit texture's read.
QVector4D decoded(const QVector4D &c)
{
    // Leaves before the division by alpha below, which has no meaning for a fully transparent
    // texel.
    if (c.w() <= 0.0f)
        return {};
    const TransferCurve &decode = TransferCurve::decode();
    // The curve applies to the colour without its alpha: 0.25 at alpha 0.5 is decoded as 0.5, and
    // the result is multiplied by 0.5 again.
    const auto channel = [&](float value) { return decode(value / c.w()) * c.w(); };
    return QVector4D(channel(c.x()), channel(c.y()), channel(c.z()), c.w());
}

}  // namespace

void ProcessorSampler::placeThroughMap(float &x, float &y) const
{
    const std::array<float, 6> &m = *m_map;
    // Both coordinates are worked out before either is replaced, since t needs the x that came in.
    // The order of the terms is QTransform's, in which m21 carries y into x.
    const float s = m[0] * x + m[2] * y + m[4], t = m[1] * x + m[3] * y + m[5];
    x = s;
    y = t;
    // Nothing is moved here: points beyond the edges are left for the coverage to fade out.
    if (m_edges == Edges::Transparent)
        return;
    // As the device's sample(): moved into the rectangle where it repeats, then held within its
    // texel centres, never filtered across its edges.
    const auto place = [this](float &v, float low, float high) {
        const float length = high - low;
        if (m_edges == Edges::Repeated && length > 0.0f) {
            // With edges 0 and 10, a point at 12.3 comes to 2.3, and one at -1 comes to 9, because
            // floor goes down for negative offsets too.
            const float offset = v - low;
            v = low + (offset - length * std::floor(offset / length));
        }
        // Written as min then max because a rectangle narrower than one texel has its bounds the
        // wrong way round, which std::clamp does not allow; the low side's centre then wins.
        v = std::max(std::min(v, high - 0.5f), low + 0.5f);
    };
    place(x, m_withinLow[0], m_withinHigh[0]);
    place(y, m_withinLow[1], m_withinHigh[1]);
}

QVector4D ProcessorSampler::sample(float x, float y) const
{
    if (m_valid.isEmpty())
        return {};
    // Tested before the map is applied, as the crop is given in the space of the points asked for.
    // The low edge is kept and the high edge dropped, so crops that meet do not share a point.
    if (m_cropped && (x < m_cropLow[0] || y < m_cropLow[1] || x >= m_cropHigh[0] || y >= m_cropHigh[1]))
        return {};
    if (m_map)
        placeThroughMap(x, y);
    // The distance to the nearer edge, negative outside. With the left edge at 0, linear coverage
    // is 1 from x = 0.5 inwards, 0.5 on the edge, 0.25 at -0.25 and 0 from -0.5 outwards; nearest
    // reads switch at the edge itself.
    const float insideX = std::min(x - m_low[0], m_high[0] - x), insideY = std::min(y - m_low[1], m_high[1] - y);
    const float coverage = m_nearest ? (insideX > 0.0f && insideY > 0.0f ? 1.0f : 0.0f)
                                     : std::clamp(insideX + 0.5f, 0.0f, 1.0f) * std::clamp(insideY + 0.5f, 0.0f, 1.0f);
    if (coverage <= 0.0f)
        return {};
    // Beyond the outer centres the edge texel is read again, and only the coverage makes it fade.
    // The bounds stay in order because the valid part is at least one pixel wide here.
    const float s = std::clamp(x, m_low[0] + 0.5f, m_high[0] - 0.5f);
    const float u = std::clamp(y, m_low[1] + 0.5f, m_high[1] - 0.5f);
    if (m_readsPicture) {
        if (m_nearest)
            return coverage * decoded(texel(floorOf(s), floorOf(u)));
        // The stored values are mixed first and decoded afterwards; the other order would give
        // different colours between texels.
        const std::array<float, 4> c = filteredEightBitTexels(m_picture.constBits(), m_picture.bytesPerLine(), m_valid.right(),
                                                              m_valid.bottom(), s - 0.5f, u - 0.5f);
        return coverage * decoded(QVector4D(c[0], c[1], c[2], c[3]));
    }
    // The texels read in place, channel by channel, in the order of QVector4D's sums.
    const auto at = [this](int column, int row) {
        return m_pixels + qsizetype(row - m_rect.top()) * m_rowFloats + qsizetype(column - m_rect.left()) * 4;
    };
    if (m_nearest) {
        const float *p = at(floorOf(s), floorOf(u));
        return QVector4D(coverage * p[0], coverage * p[1], coverage * p[2], coverage * p[3]);
    }
    // Taking off half a texel puts centres on whole numbers: s = 3.75 gives 3.25, so column 3
    // weighs 0.75 and column 4 weighs 0.25.
    const float fx = s - 0.5f, fy = u - 0.5f;
    const int column = floorOf(fx), row = floorOf(fy);
    const float wx = fx - float(column), wy = fy - float(row);
    // On the last centre there is no texel beyond. The index stays on the last one, whose extra
    // weight is zero there.
    const int right = std::min(column + 1, m_valid.right()), up = std::min(row + 1, m_valid.bottom());
    const float *a = at(column, row), *b = at(right, row), *c = at(column, up), *d = at(right, up);
    float read[4];
    for (int channel = 0; channel < 4; ++channel) {
        const float lower = a[channel] * (1.0f - wx) + b[channel] * wx;
        const float upper = c[channel] * (1.0f - wx) + d[channel] * wx;
        read[channel] = coverage * (lower * (1.0f - wy) + upper * wy);
    }
    return QVector4D(read[0], read[1], read[2], read[3]);
}

void ProcessorSampler::sampleRun(float x, float y, float dx, float dy, int count, float *out) const
{
    if (m_valid.isEmpty()) {
        std::fill(out, out + qsizetype(count) * 4, 0.0f);
        return;
    }
    // The row reader assumes unit steps, float texels, linear filtering and points read where they
    // lie, so any map, crop, picture or nearest read has to take the general way.
    if (dy == 0.0f && dx == 1.0f && !m_readsPicture && !m_nearest && !m_map && !m_cropped) {
        sampleRow(x, y, count, out);
        return;
    }
    // A stretch of points at a time, their coordinates worked out as sample()'s callers work them
    // out; the room past the last point holds numbers, whose reads are placed and dropped.
    alignas(64) std::array<float, stretchLength> xs{}, ys{};
    for (int first = 0; first < count; first += stretchLength) {
        const int points = std::min(stretchLength, count - first);
        for (int i = 0; i < points; ++i) {
            // Multiplied out from the start of the run instead of added up step by step, so
            // rounding does not build up along the run or jump between stretches.
            xs[size_t(i)] = x + float(first + i) * dx;
            ys[size_t(i)] = y + float(first + i) * dy;
        }
        sampleStretch(xs.data(), ys.data(), points, out + qsizetype(first) * 4);
    }
}

void ProcessorSampler::samplePoints(const float *x, const float *y, int count, float *out) const
{
    // The caller's arrays need only hold count points; copying them gives the last, partly filled
    // stretch the spare room the vector reads rely on.
    alignas(64) std::array<float, stretchLength> xs{}, ys{};
    for (int first = 0; first < count; first += stretchLength) {
        const int points = std::min(stretchLength, count - first);
        std::copy_n(x + first, points, xs.data());
        std::copy_n(y + first, points, ys.data());
        sampleStretch(xs.data(), ys.data(), points, out + qsizetype(first) * 4);
    }
}

void ProcessorSampler::sampleStretch(const float *x, const float *y, int count, float *out) const
{
    if (m_valid.isEmpty()) {
        std::fill(out, out + qsizetype(count) * 4, 0.0f);
        return;
    }
    SamplePlacing placing;
    placing.mapped = m_map.has_value();
    if (m_map)
        placing.map = *m_map;
    // Clamped and repeated edges both hold the point within the rectangle; repeating only adds the
    // wrap before it.
    placing.heldWithin = m_edges != Edges::Transparent;
    placing.repeated = m_edges == Edges::Repeated;
    placing.withinLow = m_withinLow;
    placing.withinHigh = m_withinHigh;
    placing.cropped = m_cropped;
    placing.cropLow = m_cropLow;
    placing.cropHigh = m_cropHigh;
    placing.low = m_low;
    placing.high = m_high;
    placing.nearest = m_nearest;
    alignas(64) std::array<float, stretchLength> s, t, coverage;
    sampledruns::place(placing, x, y, count, s.data(), t.data(), coverage.data());
    if (m_readsPicture) {
        const EightBitRows rows{m_picture.constBits(), m_picture.bytesPerLine(), m_valid.right(), m_valid.bottom()};
        sampledruns::readEightBit(rows, m_nearest, s.data(), t.data(), coverage.data(), count, out);
    } else {
        readPlaced(s.data(), t.data(), coverage.data(), count, out);
    }
}

void ProcessorSampler::readPlaced(const float *s, const float *t, const float *coverage, int count, float *out) const
{
    // sample()'s reads of float pixels, the four channels of a texel in one vector.
    const auto at = [this](int column, int row) {
        RgbaVector v;
        // Copied through memcpy because the pixels are only known to be aligned as floats, not as
        // 16-byte vectors.
        std::memcpy(&v, m_pixels + qsizetype(row - m_rect.top()) * m_rowFloats + qsizetype(column - m_rect.left()) * 4,
                    sizeof v);
        return v;
    };
    const int lastColumn = m_valid.right(), lastRow = m_valid.bottom();
    for (int i = 0; i < count; ++i, out += 4) {
        // The zeros have to be written, since the output may hold anything beforehand.
        if (coverage[i] <= 0.0f) {
            std::fill(out, out + 4, 0.0f);
            continue;
        }
        RgbaVector read;
        if (m_nearest) {
            read = coverage[i] * at(floorOf(s[i]), floorOf(t[i]));
        } else {
            const float fx = s[i] - 0.5f, fy = t[i] - 0.5f;
            const int column = floorOf(fx), row = floorOf(fy);
            const float wx = fx - float(column), wy = fy - float(row);
            const int right = std::min(column + 1, lastColumn), up = std::min(row + 1, lastRow);
            // On a texel's centre across or down, the texels beside weigh nothing: left unread.
            const RgbaVector lower = wx == 0.0f ? at(column, row) : at(column, row) * (1.0f - wx) + at(right, row) * wx;
            // With both weights at zero, a point costs one texel read instead of four.
            if (wy == 0.0f) {
                read = coverage[i] * lower;
            } else {
                const RgbaVector upper = wx == 0.0f ? at(column, up) : at(column, up) * (1.0f - wx) + at(right, up) * wx;
                read = coverage[i] * (lower * (1.0f - wy) + upper * wy);
            }
        }
        std::memcpy(out, &read, sizeof read);
    }
}

void ProcessorSampler::sampleRow(float x, float y, int count, float *out) const
{
    // The points whose reads lie wholly inside, by x: from the first at or past the left edge's
    // texel centre to the last at or before the right one's. The rest as sample() reads them.
    const auto inside = [&](int i) { return x + float(i) >= m_low[0] + 0.5f && x + float(i) <= m_high[0] - 0.5f; };
    // A first guess: with the left edge at 0 and x = -1.5, the answer is 2, as points 0 and 1 lie
    // at -1.5 and -0.5 and point 2 on the centre at 0.5.
    int first = std::clamp(int(std::ceil(m_low[0] + 0.5f - x)), 0, count);
    // The guess and x + i are rounded differently, so it may be off by a point. Walking back and
    // then forward settles it by the same test that bounds the reads below.
    while (first > 0 && inside(first - 1))
        --first;
    while (first < count && !inside(first))
        ++first;
    // One past the last inside point, never before first: with edges 0 and 10 and x = -1.5, it is
    // 12 if count allows, since point 11 lies at 9.5. An empty stretch ends up with end equal to
    // first.
    int end = std::clamp(int(std::floor(m_high[0] - 0.5f - x)) + 1, first, count);
    while (end > first && !inside(end - 1))
        --end;
    while (end < count && inside(end))
        ++end;
    const auto store = [&](int i) { shading::store(sample(x + float(i), y), out + qsizetype(i) * 4); };
    for (int i = 0; i < first; ++i)
        store(i);
    for (int i = end; i < count; ++i)
        store(i);
    if (first == end)
        return;
    // Across the inside points the horizontal coverage is 1, so the vertical one, the same for the
    // whole row, is all that is left to apply.
    const float insideY = std::min(y - m_low[1], m_high[1] - y);
    const float coverage = std::clamp(insideY + 0.5f, 0.0f, 1.0f);
    float *to = out + qsizetype(first) * 4;
    if (coverage <= 0.0f) {
        std::fill(to, out + qsizetype(end) * 4, 0.0f);
        return;
    }
    const float fy = std::clamp(y, m_low[1] + 0.5f, m_high[1] - 0.5f) - 0.5f;
    const int row = floorOf(fy);
    const float wy = fy - float(row);
    const int up = std::min(row + 1, m_valid.bottom());
    const float *lowerRow = m_pixels + qsizetype(row - m_rect.top()) * m_rowFloats;
    const float *upperRow = m_pixels + qsizetype(up - m_rect.top()) * m_rowFloats;
    const float startX = x + float(first) - 0.5f;
    // A pixel's four channels as one vector, worked out channel by channel as sample() does.
    const auto texelAt = [](const float *from) {
        RgbaVector v;
        std::memcpy(&v, from, sizeof v);
        return v;
    };
    // Steps are whole texels, so if the first point is on a centre the others are too, and the
    // horizontal mixing can be left out.
    if (startX == float(floorOf(startX))) {
        // On texel centres across: each read two texels one above the other, so the run is the
        // two rows mixed.
        const qsizetype offset = qsizetype(floorOf(startX) - m_rect.left()) * 4;
        const float *a = lowerRow + offset, *c = upperRow + offset;
        for (int i = first; i < end; ++i, a += 4, c += 4, to += 4) {
            const RgbaVector read = coverage * (texelAt(a) * (1.0f - wy) + texelAt(c) * wy);
            std::memcpy(to, &read, sizeof read);
        }
        return;
    }
    for (int i = first; i < end; ++i, to += 4) {
        const float fx = x + float(i) - 0.5f;
        const int column = floorOf(fx);
        const float wx = fx - float(column);
        // The last inside point may lie on the last centre, where the next column would be past
        // the valid pixels.
        const int right = std::min(column + 1, m_valid.right());
        const qsizetype left = qsizetype(column - m_rect.left()) * 4, next = qsizetype(right - m_rect.left()) * 4;
        const RgbaVector lower = texelAt(lowerRow + left) * (1.0f - wx) + texelAt(lowerRow + next) * wx;
        const RgbaVector upper = texelAt(upperRow + left) * (1.0f - wx) + texelAt(upperRow + next) * wx;
        const RgbaVector read = coverage * (lower * (1.0f - wy) + upper * wy);
        std::memcpy(to, &read, sizeof read);
    }
}

namespace {

// Built on the first call, as the table below is, so routines can be added while static objects
// elsewhere are still being set up.
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, ProcessorRoutine> &registry()
{
    static QHash<QString, ProcessorRoutine> routines;
    return routines;
}

}  // namespace

void ProcessorKernels::add(const QString &text, const QString &routine, ProcessorRoutine work)
{
    QMutexLocker locker(&registryLock());
    // Adding the same text and routine again replaces the earlier entry.
    registry().insert(text + u'/' + routine, work);
}

ProcessorRoutine ProcessorKernels::find(const QString &text, const QString &routine)
{
    QMutexLocker locker(&registryLock());
    // The function pointer is copied out under the lock, so the caller can run the routine without
    // holding it.
    return registry().value(text + u'/' + routine, nullptr);
}

}  // namespace platform::imaging
