#pragma once

#include <QRect>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace platform::imaging {

// Changes of colour that read each pixel alone, one after another, as a stage the processor runs
// (a blur, say) makes them to the pixels it reads, instead of the device making them in passes
// of their own: the pixels cross to the processor and back once for all of them.
class PixelChanges {
public:
    // Changes `count` premultiplied working-space pixels (RGBA floats) in place, as the kernel
    // would, the kernel's output within alpha 0 to 1 and colours 0 to alpha where it holds them so.
    using Work = std::function<void(float *pixels, int count)>;

    PixelChanges();

    bool isEmpty() const { return m_works.empty(); }
    // After the changes so far. As the kernel's pass over the extent (working space) draws, a
    // pixel outside the pixels the extent touches, or whose centre lies outside the domain,
    // becomes transparent, though it touches the input's pixels.
    void add(Work work, const QRectF &extent, const QRectF &domain);
    // Changes the pixels of the rectangle (working space), rows from the bottom, in bands over
    // every core.
    void apply(float *pixels, const QRect &rect) const;
    // As apply(), for pixels held as the device's half floats: each band of rows is widened,
    // changed and narrowed again, so that no float copy of them all is made.
    void applyToHalves(quint16 *halves, const QRect &rect) const;

private:
    // Whether a pixel's column or row (counted in working space) is drawn.
    bool drawnAcross(int column) const;
    bool drawnDown(int row) const;

    std::vector<Work> m_works;
    QRectF m_domain;
    std::optional<QRect> m_pixels;
};

}  // namespace platform::imaging
