#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <mutex>
#include <optional>

namespace platform::imaging {

// A picture a processor scene's layer reads that the processor makes itself (a blur's pixels, say),
// made when the scene is first drawn rather than when it is built (a recipe is made into scenes
// that are never drawn), over only the pixels the scene reads of it, and kept for later draws. A
// scene drawn in strips reads it a band at a time: it is never held whole.
// Its pixels are counted in its own space: x right, y down, a pixel's centre at its half.
class ProcessorPicture {
public:
    // Makes premultiplied working-space floats (RGBA32FPx4_Premultiplied, or RGBA16FPx4 half
    // floats) over the pixels given.
    using Maker = std::function<QImage(const QRect &pixels)>;

    // Outside the area every pixel is transparent; none: pixels everywhere.
    ProcessorPicture(std::optional<QRect> area, Maker make) : m_area(area), m_make(std::move(make)) {}

    std::optional<QRect> area() const { return m_area; }
    // The picture over the pixels (within the area), and where its first pixel lies; made at the
    // first call, over `bandParts` times their rows from their first (over all the area where it
    // holds at most `wholeArea` pixels), and kept for calls that ask for no more. Null where it
    // could not be made.
    QImage over(const QRect &pixels, QPoint *origin) const;

    static constexpr int bandParts = 8;
    static constexpr qint64 wholeArea = 4 << 20;

private:
    std::optional<QRect> m_area;
    Maker m_make;
    mutable std::mutex m_mutex;
    mutable QRect m_madeOver;
    mutable QImage m_made;
};

}  // namespace platform::imaging
