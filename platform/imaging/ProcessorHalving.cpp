/*
 * Shrinks a scene in two stages: the scene is drawn once through a map to half size, and for
 * factors above 2 those pixels are averaged over squares to reach the final size. The map is
 * applied in the constructor, and its answer is kept for isDrawable(), which renderInto() does not
 * consult, so callers ask it first. The averaging goes band by band through one buffer that every
 * band reuses.
 */
#include "platform/imaging/ProcessorHalving.h"

#include "platform/imaging/LargeMemory.h"
#include "platform/imaging/RowBands.h"

#include <QImage>

#include <algorithm>

namespace platform::imaging {

// Members are initialised in the order the header declares them: m_firstHalving has to stay ahead
// of m_drawable, whose initialiser moves it.
ProcessorHalving::ProcessorHalving(const ProcessorScene &picture, int factor)
    : m_firstHalving(picture), m_factor(factor), m_drawable(m_firstHalving.transform(QTransform::fromScale(0.5, 0.5)))
{
}

bool ProcessorHalving::renderInto(const QRect &rect, float *pixels) const
{
    // The image is only a view of floats held elsewhere, 16 bytes a pixel with no padding between
    // rows, so drawing into it fills the buffer directly.
    const auto floatsOver = [](float *values, int width, int height) {
        return QImage(reinterpret_cast<uchar *>(values), width, height, qsizetype(width) * 16,
                      QImage::Format_RGBA32FPx4_Premultiplied);
    };
    if (m_factor == 2) {
        QImage halved = floatsOver(pixels, rect.width(), rect.height());
        return m_firstHalving.renderInto(rect, halved);
    }
    // The first halving's pixels that make one of ours on each side, a band of rows at a time,
    // so that they are never all in memory.
    const int side = m_factor / 2;
    const int width = rect.width() * side;
    // A band is about 256 lines of the first halving whatever the factor, and at least one row of
    // ours where side exceeds 256.
    const int bandRows = std::max(1, 256 / side);
    LargeMemory memory(size_t(width) * size_t(bandRows * side) * 4 * sizeof(float));
    float *firstHalving = static_cast<float *>(memory.data());
    if (!firstHalving)
        return false;
    const float share = 1.0f / float(side * side);
    // With a factor of 8, side is 4 and a band has 64 rows: a rectangle of rows 0 to 99 is drawn
    // as rows 36 to 99, then 0 to 35.
    for (int firstRow = 0; firstRow < rect.height(); firstRow += bandRows) {
        const int rows = std::min(bandRows, rect.height() - firstRow);
        // Our rows from the top: the band's lowest row is the rectangle's top less its end.
        const int bottom = rect.top() + rect.height() - firstRow - rows;
        QImage band = floatsOver(firstHalving, width, rows * side);
        if (!m_firstHalving.renderInto(QRect(rect.left() * side, bottom * side, width, rows * side), band))
            return false;
        // Each row writes its own part of the output and only reads the band, so rows can be
        // shared out in any split.
        RowBands::run(rows, [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                float *out = pixels + (size_t(firstRow + row) * size_t(rect.width())) * 4;
                std::fill(out, out + size_t(rect.width()) * 4, 0.0f);
                for (int line = row * side; line < (row + 1) * side; ++line) {
                    const float *in = firstHalving + size_t(line) * size_t(width) * 4;
                    for (int column = 0; column < rect.width(); ++column) {
                        for (int step = 0; step < side; ++step) {
                            const float *pixel = in + (size_t(column * side + step)) * 4;
                            for (int channel = 0; channel < 4; ++channel)
                                out[column * 4 + channel] += pixel[channel];
                        }
                    }
                }
                for (int value = 0; value < rect.width() * 4; ++value)
                    out[value] *= share;
            }
        });
    }
    return true;
}

}  // namespace platform::imaging
