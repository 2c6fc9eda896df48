/*
 * Works out which source pixels each destination pixel of a run reads along one axis, and with
 * what normalised weight. The constructor fills one fixed-length row of weights per destination
 * pixel. It shares readsOf and reach with sourceSpan, so the span a caller asks for beforehand
 * matches the reads made later.
 */
#include "platform/imaging/LanczosTaps.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform::imaging {

double lanczos3(double x)
{
    x = std::abs(x);
    // At zero the quotient below would be 0 / 0.
    if (x < 1e-5)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = M_PI * x;
    // The window goes negative between its lobes: at x = 1.5 this gives 3 * -1 * 1 / 22.2, about
    // -0.135.
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

namespace {

// The first source pixel a destination pixel reads, and one past its last: those whose centres
// lie from floor(centre - reach) + 0.5 up to centre + reach.
std::pair<int, int> readsOf(double centre, double reach)
{
    const int first = int(std::floor(centre - reach));
    // With centre 1 and reach 6 this gives -5 up to 7, so pixels -5 to 6. Nothing is clamped to
    // the image, and indices may be negative.
    const int end = int(std::floor(centre + reach - 0.5)) + 1;
    return {first, std::max(end, first)};
}

}  // namespace

double LanczosTaps::reach(double scale)
{
    return 3.0 / std::min(scale, 1.0);
}

std::pair<int, int> LanczosTaps::sourceSpan(double scale, int first, int count)
{
    const double r = reach(scale);
    return {readsOf(centreOf(scale, first), r).first, readsOf(centreOf(scale, first + count - 1), r).second};
}

LanczosTaps::LanczosTaps(double scale, int first, int count)
{
    const double r = reach(scale), stretch = std::min(scale, 1.0);
    std::tie(m_sourceBegin, m_sourceEnd) = sourceSpan(scale, first, count);
    // Rounding at both ends adds less than two taps to 2 * r, so a row never overruns its stride.
    m_stride = int(std::ceil(2 * r)) + 2;
    m_firstRead.resize(size_t(count));
    m_count.resize(size_t(count));
    m_weights.assign(size_t(count) * size_t(m_stride), 0.0f);
    std::vector<double> weights(static_cast<size_t>(m_stride));
    for (int index = 0; index < count; ++index) {
        const double centre = centreOf(scale, first + index);
        const auto [begin, end] = readsOf(centre, r);
        const int taps = std::min(end - begin, m_stride);
        double total = 0;
        for (int tap = 0; tap < taps; ++tap) {
            weights[size_t(tap)] = lanczos3((begin + tap + 0.5 - centre) * stretch);
            total += weights[size_t(tap)];
        }
        m_firstRead[size_t(index)] = begin;
        m_count[size_t(index)] = taps;
        // A pixel whose weights cancel reads nothing, as the device's pass answers transparent.
        float *row = m_weights.data() + size_t(index) * size_t(m_stride);
        for (int tap = 0; tap < taps && total != 0; ++tap)
            row[tap] = float(weights[size_t(tap)] / total);
    }
}

}  // namespace platform::imaging
