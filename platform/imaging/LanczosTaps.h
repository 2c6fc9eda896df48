#pragma once

#include <utility>
#include <vector>

namespace platform::imaging {

// The three-lobed Lanczos window at x: 1 at 0, 0 from 3 on.
double lanczos3(double x);

// The weights of the three-lobed Lanczos resampling along one axis, as the device's pass reads
// them: destination pixel d (its centre at d + 0.5) reads the source pixels whose centres lie
// within 3 / min(scale, 1) of (d + 0.5) / scale, each weighed by the Lanczos window stretched by
// min(scale, 1), the weights summing to one. Worked out once for a run of destination pixels,
// so that each row or column of pixels only multiplies and adds.
class LanczosTaps {
public:
    // The taps of destination pixels first ... first + count - 1 at the scale.
    LanczosTaps(double scale, int first, int count);

    // The first and one past the last source pixel any destination pixel reads.
    int sourceBegin() const { return m_sourceBegin; }
    int sourceEnd() const { return m_sourceEnd; }
    // Destination pixel number `index` of the run reads `count(index)` source pixels from
    // `firstRead(index)` on, with `weights(index)` in that order.
    int firstRead(int index) const { return m_firstRead[size_t(index)]; }
    int count(int index) const { return m_count[size_t(index)]; }
    const float *weights(int index) const { return m_weights.data() + size_t(index) * size_t(m_stride); }

    // The source pixels destination pixels first ... first + count - 1 read, without working
    // out their weights.
    static std::pair<int, int> sourceSpan(double scale, int first, int count);

private:
    // Where the reads of a destination pixel begin, and how far from its centre they reach.
    static double centreOf(double scale, int destination) { return (destination + 0.5) / scale; }
    static double reach(double scale);

    int m_sourceBegin = 0;
    int m_sourceEnd = 0;
    int m_stride = 0;
    std::vector<int> m_firstRead;
    std::vector<int> m_count;
    std::vector<float> m_weights;
};

}  // namespace platform::imaging
