#pragma once

#include "library/controls/VXLine.h"

#include <QPointF>
#include <QSizeF>

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

// The snap search of a holder being dragged or resized, and the guide lines that show what it
// lines up with. All points are canvas fractions: x from 0 at the left edge to 1 at the right,
// y from 0 at the bottom to 1 at the top.
//
// Holder code does not make one itself: it asks its theme (LMThemeController::closest,
// showSnaps, doneSnapping), which knows every holder. A dragged holder passes its five snap
// points (centre, then the four corners; LMPlaceholderView::snapPointsForCenter) and must answer
// unmatchable points itself while it is dragged (setDragging), so that it does not snap to its
// own place.
class LMSnapping {
public:
    // An index that did not snap.
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    // Points closer than this many view points snap.
    static constexpr double reach = 5.0;
    // Points this close (in fractions) count as lying on one guide line.
    static constexpr double lineTolerance = 0.000125;

    // Each axis on its own: the coordinate to snap to and which input point snaps to it. A
    // coordinate means something only when its index is not `none`.
    struct Result {
        double x = 0;
        double y = 0;
        std::size_t indexX = none;
        std::size_t indexY = none;
    };

    // The canvas's own targets: the quarter marks of its four edges, not its corners.
    static const std::array<QPointF, 12> &canvasSnapPoints();

    // `holderPoints` are the other holders' snap points, back to front; the canvas's targets
    // come after them. `canvasSize` is the canvas's size in view points; an empty canvas snaps
    // nothing.
    LMSnapping(std::vector<QPointF> holderPoints, QSizeF canvasSize);

    // The nearest target coordinate within reach on each axis; among equally near targets the
    // first one (the backmost holder, then the canvas) wins.
    Result closest(const QPointF *points, std::size_t count) const;

    // For each of the first five points two lines, horizontal then vertical, through the point
    // and spanning every target on the same line (zero length when nothing lines up).
    std::vector<VXLine> guideLines(const QPointF *points) const;

private:
    template <typename Visit> void forEachTarget(Visit &&visit) const;

    std::vector<QPointF> m_holderPoints;
    QSizeF m_canvasSize;
};
