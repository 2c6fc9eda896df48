#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector4D>

#include <array>
#include <optional>
#include <vector>

namespace platform::imaging {

// One image argument of a kernel routine as the processor reads it: premultiplied working-space
// RGBA floats held over `pixels` (working space, y up: the first row is the rectangle's lowest),
// read as the device's sample() reads a texture: linear (or nearest) between texel centres, and
// fading to transparent over the last half texel beyond `valid`, the pixels that hold the image.
class ProcessorSampler {
public:
    ProcessorSampler(const float *pixels, const QRect &rect, const QRect &valid, const QRectF &extent, bool nearest);
    // A picture stored in 8 bits with alpha (ARGB32_Premultiplied, its own rows), of which `valid`
    // holds the image: read as the device reads its texture of the stored values, filtered as
    // stored and decoded after.
    ProcessorSampler(const QImage &picture, const QRect &valid, const QRectF &extent, bool nearest);

    // What a read through a map finds beyond the rectangle it keeps to: nothing, the nearest
    // edge texels, or the rectangle repeated.
    enum class Edges { Transparent, Clamped, Repeated };
    // Reads each point through the map (working space to the pixels' space); with clamped or
    // repeated edges, a point beyond `within` (the pixels' space) is moved into it and held within
    // its texel centres. So the device reads an image moved, turned, clamped or repeated: in one
    // read of its input's texture.
    void readThrough(const QTransform &toPixels, Edges edges, const QRectF &within);
    // Reads nothing at points outside the rectangle (working space), as the device drops what
    // lies outside a crop of an image it reads through.
    void cropTo(const QRectF &rect);

    // The image at working-space point (x, y), as sample(s, p).
    QVector4D sample(float x, float y) const;
    // The image at `count` points (x + i dx, y + i dy), as sample() reads each, into `out` (RGBA
    // floats a point): where they run along a row of pixels read straight, the bounds are worked
    // out once and the texels inside read a row at a time; otherwise the points are placed and
    // 8-bit texels filtered and decoded a vector of points at a time.
    void sampleRun(float x, float y, float dx, float dy, int count, float *out) const;
    // The image at `count` points (x[i], y[i]), as sample() reads each, into `out` (RGBA floats
    // a point): placed and read a vector of points at a time, as sampleRun() reads them.
    void samplePoints(const float *x, const float *y, int count, float *out) const;
    // What samplerExtent() answers: x, y, width, height.
    QVector4D extent() const { return m_extent; }
    // Whether it reads a picture stored in 8 bits, whose texels are decoded as they are read.
    bool readsEightBitTexels() const { return m_readsPicture; }

private:
    QVector4D texel(int column, int row) const;
    // sampleRun() along a row of float pixels read straight, linear: the points within the valid
    // pixels' inner half texel read without bounds.
    void sampleRow(float x, float y, int count, float *out) const;
    // A stretch of at most stretchLength points read, whose coordinates have room for a
    // whole number of vectors.
    static constexpr int stretchLength = 256;
    void sampleStretch(const float *x, const float *y, int count, float *out) const;
    // The float pixels read at points placed as SampledRuns places them (held within the texel
    // centres, with their coverage).
    void readPlaced(const float *s, const float *t, const float *coverage, int count, float *out) const;
    // The point moved to its place in the pixels' space (see readThrough()).
    void placeThroughMap(float &x, float &y) const;

    const float *m_pixels;
    QImage m_picture;
    // Whether m_picture holds one: asked at every read, so kept rather than asked of the picture.
    bool m_readsPicture = false;
    QRect m_rect;
    QRect m_valid;
    QVector4D m_extent;
    bool m_nearest;
    // The valid pixels' edges as floats (left and top, right and bottom past their last pixel),
    // and the floats to a row: worked out once, not at every read.
    std::array<float, 2> m_low{};
    std::array<float, 2> m_high{};
    qsizetype m_rowFloats = 0;
    // The map as the device holds it (m11, m12, m21, m22, dx, dy); none: points read where they lie.
    std::optional<std::array<float, 6>> m_map;
    Edges m_edges = Edges::Transparent;
    // Where the edges are clamped or repeated: the rectangle they keep to, in the pixels' space
    // (left and top, right and bottom), as floats.
    std::array<float, 2> m_withinLow{};
    std::array<float, 2> m_withinHigh{};
    // Where cropped, the points kept: at or past the low corner and before the high one, as
    // floats rounded up, which a float point is before exactly where it is before the crop's edge.
    bool m_cropped = false;
    std::array<float, 2> m_cropLow{};
    std::array<float, 2> m_cropHigh{};
};

// The arguments of one call of a processor routine, and where it writes.
struct ProcessorKernelCall {
    // The image arguments in order, counting images only.
    std::vector<ProcessorSampler> samplers;
    // The other arguments in order: a float in x, vectors as they are, a colour linear and
    // premultiplied, as the device's pass receives them.
    std::vector<QVector4D> values;
    // The pixels to compute (working space); out holds rect.width() * rect.height() RGBA floats,
    // rows from the lowest.
    QRect rect;
    float *out = nullptr;
};

// A kernel routine's processor version: computes every pixel of the call's rectangle, each at its
// centre, as the routine's device pass does (the domain is the caller's).
using ProcessorRoutine = void (*)(const ProcessorKernelCall &call);

// The processor versions of kernel routines, by the name of the text that holds the routine (the
// kernel file's base name, such as "VXCombineFilter", or "builtin" for the engine's own) and the
// routine's name in it: several texts have routines of the same name.
class ProcessorKernels {
public:
    static void add(const QString &text, const QString &routine, ProcessorRoutine work);
    // Null where the routine has no processor version.
    static ProcessorRoutine find(const QString &text, const QString &routine);
};

}  // namespace platform::imaging
