/*
 * Runs a chain of per-pixel changes over RGBA float rows in place and clears whatever lies outside
 * the area they may draw. Each add appends a change and narrows the shared area, kept as whole
 * pixels and as a domain tested at pixel centres. apply then uses the final area for all the
 * changes at once; applyToHalves does the same for half floats by way of a float buffer.
 */
#include "platform/imaging/PixelChanges.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>
#include <vector>

namespace platform::imaging {

PixelChanges::PixelChanges() : m_domain(extent::infinite())
{
}

void PixelChanges::add(Work work, const QRectF &extent, const QRectF &domain)
{
    m_works.push_back(std::move(work));
    // Areas only ever shrink, and one change's limits apply to the whole chain. An infinite extent
    // adds no limit, so m_pixels stays unset until a finite one comes.
    m_domain = extent::intersected(m_domain, domain);
    if (!extent::isInfinite(extent))
        m_pixels = m_pixels ? m_pixels->intersected(extent::integral(extent)) : extent::integral(extent);
}

// As the device's test: the centre at or past the domain's low edge, short of its high one.
bool PixelChanges::drawnAcross(int column) const
{
    // A domain from 0.5 to 2.5 takes in columns 0 and 1, with centres 0.5 and 1.5, but not column
    // 2.
    const double centre = column + 0.5;
    return (!m_pixels || (column >= m_pixels->left() && column <= m_pixels->right())) && centre >= m_domain.left()
           && centre < m_domain.right();
}

bool PixelChanges::drawnDown(int row) const
{
    const double centre = row + 0.5;
    return (!m_pixels || (row >= m_pixels->top() && row <= m_pixels->bottom())) && centre >= m_domain.top()
           && centre < m_domain.bottom();
}

void PixelChanges::apply(float *pixels, const QRect &rect) const
{
    const int width = rect.width();
    int left = 0, right = width;
    // The drawn columns are one unbroken run, so trimming from both ends finds it. If none is
    // drawn, left meets right and every row is cleared.
    while (left < width && !drawnAcross(rect.left() + left))
        ++left;
    while (right > left && !drawnAcross(rect.left() + right - 1))
        --right;
    const std::ptrdiff_t rowValues = std::ptrdiff_t(width) * 4;
    // Bands cover separate rows, but the same Work objects serve them all, so a Work must bear
    // being called from several threads at once.
    RowBands::run(rect.height(), [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            float *line = pixels + row * rowValues;
            if (!drawnDown(rect.top() + row) || left >= right) {
                std::fill(line, line + rowValues, 0.0f);
                continue;
            }
            std::fill(line, line + left * 4, 0.0f);
            std::fill(line + right * 4, line + rowValues, 0.0f);
            // In the order added, each change working on what the one before it left.
            for (const Work &work : m_works)
                work(line + left * 4, right - left);
        }
    });
}

void PixelChanges::applyToHalves(quint16 *halves, const QRect &rect) const
{
    // Bands of a few megabytes: apply() spreads each over every core.
    constexpr int bandRows = 256;
    const std::ptrdiff_t rowValues = std::ptrdiff_t(rect.width()) * 4;
    // One buffer serves all bands; a height of 600 is done as 256, 256 and 88 rows.
    std::vector<float> band(size_t(rowValues) * size_t(std::min(bandRows, std::max(rect.height(), 0))));
    for (int first = 0; first < rect.height(); first += bandRows) {
        const int rows = std::min(bandRows, rect.height() - first);
        quint16 *bandHalves = halves + first * rowValues;
        HalfFloats::widen(bandHalves, band.data(), rows * rowValues);
        // The rectangle moves down with the band so that rows are tested at their true positions.
        apply(band.data(), QRect(rect.left(), rect.top() + first, rect.width(), rows));
        HalfFloats::narrow(band.data(), bandHalves, rows * rowValues);
    }
}

}  // namespace platform::imaging
