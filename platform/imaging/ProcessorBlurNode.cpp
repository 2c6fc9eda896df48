#include "platform/imaging/ProcessorBlurNode.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::imaging {

ProcessorBlurNode::ProcessorBlurNode(const Image &input, double sigma, DevicePasses onDevice)
    : ImageNode(extent::outset(input.extent(), std::ceil(3 * sigma), std::ceil(3 * sigma))), m_input(input),
      m_taps(SymmetricTaps::gaussian(sigma)), m_onDevice(std::move(onDevice))
{
}

Source ProcessorBlurNode::render(Renderer &renderer, const QRect &region) const
{
    const int reach = m_taps.reach();
    const QRect from = region.adjusted(-reach, -reach, reach, reach);
    const Source input = renderer.render(m_input.node(), from);
    if (input.encoded)
        return renderer.render(m_onDevice(m_input).node(), region);
    return renderer.processed(input, from, region, [&](const float *pixels, float *made, std::vector<float> &scratch) {
        // Rows first, all of the rows read, only the region's columns written; then columns.
        const std::ptrdiff_t fromRow = std::ptrdiff_t(from.width()) * 4, madeRow = std::ptrdiff_t(region.width()) * 4;
        scratch.resize(std::max(scratch.size(), size_t(madeRow) * size_t(from.height())));
        float *across = scratch.data();
        RowBands::run(from.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row)
                m_taps.apply(pixels + row * fromRow + reach * 4, across + row * madeRow, madeRow, 4);
        });
        RowBands::run(region.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row)
                m_taps.apply(across + (row + reach) * madeRow, made + row * madeRow, madeRow, madeRow);
        });
    });
}

}  // namespace platform::imaging
