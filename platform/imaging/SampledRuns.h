#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

namespace platform::imaging {

// Where a sampler reads the points of a run (see ProcessorSampler), in the floats it works in.
struct SamplePlacing {
    // The map into the pixels' space (m11, m12, m21, m22, dx, dy), where there is one, and what
    // lies beyond the rectangle it keeps to (within, in the pixels' space: left and top, right
    // and bottom): nothing, or the edges clamped, or the rectangle repeated.
    bool mapped = false;
    std::array<float, 6> map{};
    bool heldWithin = false;
    bool repeated = false;
    std::array<float, 2> withinLow{};
    std::array<float, 2> withinHigh{};
    // Where cropped, the points kept (working space): at or past low, before high.
    bool cropped = false;
    std::array<float, 2> cropLow{};
    std::array<float, 2> cropHigh{};
    // The valid pixels' edges: left and top, right and bottom past their last pixel.
    std::array<float, 2> low{};
    std::array<float, 2> high{};
    bool nearest = false;
};

// A picture stored in 8 bits with alpha (ARGB32_Premultiplied words, rows bytesPerLine bytes
// apart), read within its columns and rows up to the last ones.
struct EightBitRows {
    const uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    int lastColumn = 0;
    int lastRow = 0;
};

// A run's points worked out in vectors, as ProcessorSampler::sample() works each out alone.
namespace sampledruns {

// The points (x[i], y[i]) for i < count placed in the pixels' space and held within the valid
// pixels' texel centres (s, t), with the coverage they are read at (0: read as nothing). Every
// array holds room for count rounded up to a multiple of placesAlignment.
void place(const SamplePlacing &placing, const float *x, const float *y, int count, float *s, float *t, float *coverage);
inline constexpr int placesAlignment = 16;

// The picture read at placed points (as place() answers them), filtered between its texels (or
// its nearest texel) as stored, decoded to linear light after: RGBA floats a point into out.
void readEightBit(const EightBitRows &picture, bool nearest, const float *s, const float *t, const float *coverage,
                  int count, float *out);

}  // namespace sampledruns

}  // namespace platform::imaging
