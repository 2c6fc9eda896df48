#include "platform/imaging/ProcessorLanczosNode.h"

#include "platform/imaging/LanczosTaps.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorRead.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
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

// A band of output rows and the input rows they read.
struct Band {
    int first, end;           // output rows
    int readFirst, readEnd;   // the input rows they read
};

// The output's rows in bands, so that a shrinking tile's many input rows are held a band at a
// time; and the most input rows a band reads.
std::vector<Band> bandsOf(const LanczosTaps &rows, int height, double down, int *mostRead)
{
    std::vector<Band> bands;
    *mostRead = 1;
    const int bandRows = std::max(32, int(std::lround(256 * std::min(down, 1.0))));
    for (int first = 0; first < height; first += bandRows) {
        Band band{first, std::min(height, first + bandRows), rows.firstRead(first), rows.firstRead(first)};
        for (int row = band.first; row < band.end; ++row) {
            band.readFirst = std::min(band.readFirst, rows.firstRead(row));
            band.readEnd = std::max(band.readEnd, rows.firstRead(row) + rows.count(row));
        }
        band.readEnd = std::max(band.readEnd, band.readFirst + 1);
        *mostRead = std::max(*mostRead, band.readEnd - band.readFirst);
        bands.push_back(band);
    }
    return bands;
}

// The input rows first ... first + count - 1 over `from`, counted from its bottom; none where
// they cannot be read.
using InputRows = std::function<const float *(int first, int count)>;

// Each band's input rows resampled across into the region's columns, then down, into `made`.
void resampleBands(const std::vector<Band> &bands, const LanczosTaps &rows, double scaleAcross, const QRect &from,
                   const QRect &region, const InputRows &read, float *made, std::vector<float> &across)
{
    const LanczosTaps columns(scaleAcross, region.left(), region.width());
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
                const float *at = across.data() + std::ptrdiff_t(rows.firstRead(row) - band.readFirst) * madeRow;
                const float *weights = rows.weights(row);
                // The first tap sets the row (the same sums as from zero): no pass to clear it.
                if (rows.count(row) > 0) {
                    for (std::ptrdiff_t value = 0; value < madeRow; ++value)
                        out[value] = weights[0] * at[value];
                } else {
                    std::fill(out, out + madeRow, 0.0f);
                }
                for (int tap = 1; tap < rows.count(row); ++tap) {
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
}

}  // namespace

ProcessorLanczosNode::ProcessorLanczosNode(const Image &input, double across, double down, const QRectF &extent,
                                           DevicePasses onDevice)
    : ImageNode(extent), m_input(input), m_across(across), m_down(down), m_onDevice(std::move(onDevice))
{
}

QRect ProcessorLanczosNode::sourceOf(const QRect &region) const
{
    const auto [left, right] = LanczosTaps::sourceSpan(m_across, region.left(), region.width());
    const auto [bottom, top] = LanczosTaps::sourceSpan(m_down, region.top(), region.height());
    return QRect(left, bottom, right - left, top - bottom);
}

Source ProcessorLanczosNode::render(Renderer &renderer, const QRect &region) const
{
    const QRect from = sourceOf(region);
    const Source input = renderer.render(m_input.node(), from);
    if (input.texture && !readsWholeTexels(input))
        return renderer.render(m_onDevice(m_input).node(), region);
    const LanczosTaps rows(m_down, region.top(), region.height());
    int mostRead = 1;
    const std::vector<Band> bands = bandsOf(rows, region.height(), m_down, &mostRead);
    return renderer.processedInBands(input, from, region, mostRead, [&](const Renderer::RowReader &read, float *made,
                                                                         std::vector<float> &across) {
        resampleBands(bands, rows, m_across, from, region, read, made, across);
    });
}

bool ProcessorLanczosNode::evaluable(ProcessorEvaluation &evaluation) const
{
    // The device's passes read the texels nearest each point: the same as the pixels only where
    // the input is a picture at its own size moved by whole pixels. Its 8-bit texels the scene
    // decodes as the device does (see TextureUnitDecoding.h).
    const std::optional<ProcessorScene> picture = ProcessorScene::of(*m_input.node());
    // What is no picture, such as a cut photo with its edges repeated, the device reads from a
    // copy it made at whole pixels, where the read goes straight to them.
    if (!picture)
        return ProcessorRead::of(m_input.node(), QRect()).readsWholePixels() && evaluation.evaluable(*m_input.node());
    if (picture->layers().size() != 1 || picture->layers().front().picture.isNull() || !evaluation.evaluable(*m_input.node()))
        return false;
    const QTransform &map = picture->layers().front().toPicture;
    const auto whole = [](double value) { return value == std::round(value); };
    return map.type() <= QTransform::TxScale && map.m11() == 1 && map.m22() == -1 && whole(map.dx()) && whole(map.dy());
}

bool ProcessorLanczosNode::evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const
{
    const QRect from = sourceOf(region);
    const std::optional<ProcessorEvaluation::Pixels> input = evaluation.pixelsOver(m_input.node(), from);
    if (!input)
        return false;
    const LanczosTaps rows(m_down, region.top(), region.height());
    int mostRead = 1;
    const std::vector<Band> bands = bandsOf(rows, region.height(), m_down, &mostRead);
    std::vector<float> across;
    resampleBands(bands, rows, m_across, from, region, [&](int first, int) {
        return input->values->data() + std::ptrdiff_t(first) * from.width() * 4;
    }, out, across);
    return true;
}

}  // namespace platform::imaging
