#include "platform/imaging/ProcessorLanczosNode.h"

#include "platform/imaging/LanczosTaps.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::imaging {

namespace {

// Whether each working-space pixel's centre falls on a texel's centre: then the nearest texel
// the device reads is the one a plain copy holds there.
bool readsWholeTexels(const Source &source)
{
    const QTransform &t = source.toTexel;
    const auto whole = [](double value) { return value == std::round(value); };
    return t.type() <= QTransform::TxScale && std::abs(t.m11()) == 1 && std::abs(t.m22()) == 1 && whole(t.dx())
           && whole(t.dy());
}

// As the device stores a pass's output: alpha within 0 and 1, each colour within 0 and alpha.
void clampPremultiplied(float *pixel)
{
    pixel[3] = std::clamp(pixel[3], 0.0f, 1.0f);
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = std::clamp(pixel[channel], 0.0f, pixel[3]);
}

}  // namespace

ProcessorLanczosNode::ProcessorLanczosNode(const Image &input, double across, double down, const QRectF &extent,
                                           DevicePasses onDevice)
    : ImageNode(extent), m_input(input), m_across(across), m_down(down), m_onDevice(std::move(onDevice))
{
}

Source ProcessorLanczosNode::render(Renderer &renderer, const QRect &region) const
{
    const auto [left, right] = LanczosTaps::sourceSpan(m_across, region.left(), region.width());
    const auto [bottom, top] = LanczosTaps::sourceSpan(m_down, region.top(), region.height());
    const QRect from(left, bottom, right - left, top - bottom);
    const Source input = renderer.render(m_input.node(), from);
    if (input.texture && !readsWholeTexels(input))
        return renderer.render(m_onDevice(m_input).node(), region);
    const LanczosTaps rows(m_down, region.top(), region.height());
    // The output's rows in bands, so that a shrinking tile's many input rows are held a band at a
    // time: each band's input rows are resampled across into the region's columns, then down.
    struct Band {
        int first, end;           // output rows
        int readFirst, readEnd;   // the input rows they read
    };
    std::vector<Band> bands;
    int mostRead = 1;
    const int bandRows = std::max(32, int(std::lround(256 * std::min(m_down, 1.0))));
    for (int first = 0; first < region.height(); first += bandRows) {
        Band band{first, std::min(region.height(), first + bandRows), rows.firstRead(first), rows.firstRead(first)};
        for (int row = band.first; row < band.end; ++row) {
            band.readFirst = std::min(band.readFirst, rows.firstRead(row));
            band.readEnd = std::max(band.readEnd, rows.firstRead(row) + rows.count(row));
        }
        band.readEnd = std::max(band.readEnd, band.readFirst + 1);
        mostRead = std::max(mostRead, band.readEnd - band.readFirst);
        bands.push_back(band);
    }
    return renderer.processedInBands(input, from, region, mostRead, [&](const Renderer::RowReader &read, float *made,
                                                                         std::vector<float> &across) {
        const LanczosTaps columns(m_across, region.left(), region.width());
        const std::ptrdiff_t fromRow = std::ptrdiff_t(from.width()) * 4, madeRow = std::ptrdiff_t(region.width()) * 4;
        for (const Band &band : bands) {
            const int readRows = band.readEnd - band.readFirst;
            const float *pixels = read(band.readFirst - from.top(), readRows);
            if (!pixels)
                return;
            across.resize(std::max(across.size(), size_t(madeRow) * size_t(readRows)));
            RowBands::run(readRows, [&](int first, int end) {
                for (int row = first; row < end; ++row) {
                    const float *line = pixels + row * fromRow;
                    float *out = across.data() + row * madeRow;
                    for (int column = 0; column < region.width(); ++column) {
                        const float *at = line + std::ptrdiff_t(columns.firstRead(column) - from.left()) * 4;
                        const float *weights = columns.weights(column);
                        float sum[4] = {0, 0, 0, 0};
                        for (int tap = 0; tap < columns.count(column); ++tap) {
                            for (int channel = 0; channel < 4; ++channel)
                                sum[channel] += weights[tap] * at[tap * 4 + channel];
                        }
                        float *pixel = out + column * 4;
                        std::copy(sum, sum + 4, pixel);
                        clampPremultiplied(pixel);
                    }
                }
            });
            RowBands::run(band.end - band.first, [&](int first, int end) {
                for (int row = band.first + first; row < band.first + end; ++row) {
                    float *out = made + row * madeRow;
                    std::fill(out, out + madeRow, 0.0f);
                    const float *at = across.data() + std::ptrdiff_t(rows.firstRead(row) - band.readFirst) * madeRow;
                    const float *weights = rows.weights(row);
                    for (int tap = 0; tap < rows.count(row); ++tap) {
                        const float weight = weights[tap];
                        const float *line = at + tap * madeRow;
                        for (std::ptrdiff_t value = 0; value < madeRow; ++value)
                            out[value] += weight * line[value];
                    }
                    for (std::ptrdiff_t value = 0; value < madeRow; value += 4)
                        clampPremultiplied(out + value);
                }
            });
        }
    });
}

}  // namespace platform::imaging
