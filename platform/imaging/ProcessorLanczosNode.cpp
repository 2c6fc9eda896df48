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
    return renderer.processed(input, from, region, [&](float *pixels, float *made, std::vector<float> &scratch) {
        const LanczosTaps columns(m_across, region.left(), region.width());
        const LanczosTaps rows(m_down, region.top(), region.height());
        // Every row read, resampled across into the region's columns; then down.
        const std::ptrdiff_t fromRow = std::ptrdiff_t(from.width()) * 4, madeRow = std::ptrdiff_t(region.width()) * 4;
        scratch.resize(std::max(scratch.size(), size_t(madeRow) * size_t(from.height())));
        float *across = scratch.data();
        RowBands::run(from.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                const float *line = pixels + row * fromRow;
                float *out = across + row * madeRow;
                for (int column = 0; column < region.width(); ++column) {
                    const float *read = line + std::ptrdiff_t(columns.firstRead(column) - from.left()) * 4;
                    const float *weights = columns.weights(column);
                    float sum[4] = {0, 0, 0, 0};
                    for (int tap = 0; tap < columns.count(column); ++tap) {
                        for (int channel = 0; channel < 4; ++channel)
                            sum[channel] += weights[tap] * read[tap * 4 + channel];
                    }
                    float *pixel = out + column * 4;
                    std::copy(sum, sum + 4, pixel);
                    clampPremultiplied(pixel);
                }
            }
        });
        RowBands::run(region.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                float *out = made + row * madeRow;
                std::fill(out, out + madeRow, 0.0f);
                const float *read = across + std::ptrdiff_t(rows.firstRead(row) - from.top()) * madeRow;
                const float *weights = rows.weights(row);
                for (int tap = 0; tap < rows.count(row); ++tap) {
                    const float weight = weights[tap];
                    const float *line = read + tap * madeRow;
                    for (std::ptrdiff_t value = 0; value < madeRow; ++value)
                        out[value] += weight * line[value];
                }
                for (std::ptrdiff_t value = 0; value < madeRow; value += 4)
                    clampPremultiplied(out + value);
            }
        });
    });
}

}  // namespace platform::imaging
